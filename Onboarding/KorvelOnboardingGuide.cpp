/*
 * Stands between the guide's pages and the application: it turns the step, calendar, preferences
 * and login item states into texts and flags through the page rules, and passes button presses to
 * the state or to the supplied actions. Changes come back as signals; valuesChanged from the
 * preferences also refills both card models and bumps the revision. The preferences and the login
 * item are guarded pointers that may be null, so each use tests them first.
 */
#include "Onboarding/KorvelOnboardingGuide.h"

#include "Onboarding/KorvelOnboardingPageRules.h"
#include "Shared/LoginItem/KorvelLoginItemController.h"
#include "Shared/Preferences/KorvelPreferences.h"

namespace korvel {

// m_content is declared before the two pointers, so they read the stored content; the parameter
// has been moved from by then. `state` is kept by reference and must outlive the guide.
KorvelOnboardingGuide::KorvelOnboardingGuide(KorvelOnboardingState& state, KorvelOnboardingActions actions,
                                             KorvelOnboardingContent content, QObject* parent)
    : QObject(parent), m_state(state), m_actions(std::move(actions)), m_content(std::move(content)),
      m_preferences(m_content.preferences), m_loginItem(m_content.loginItem)
{
    connect(&m_state, &KorvelOnboardingState::stepChanged, this, &KorvelOnboardingGuide::stepChanged);
    connect(&m_state, &KorvelOnboardingState::calendarChanged, this, &KorvelOnboardingGuide::calendarChanged);
    // The first fill is done by hand, since valuesChanged reports only later changes.
    refreshCards();
    if (m_loginItem)
        connect(m_loginItem.data(), &KorvelLoginItemController::statusChanged, this,
                &KorvelOnboardingGuide::loginItemChanged);
    if (m_preferences) {
        connect(m_preferences.data(), &KorvelPreferences::valuesChanged, this, [this] {
            // Revision and models are updated before the signal, so a binding that reacts to it
            // already finds the new values.
            ++m_preferencesRevision;
            refreshCards();
            emit preferencesChanged();
        });
    }
}

QString KorvelOnboardingGuide::stepLabel() const
{
    return onboarding_pages::stepAccessibleLabel(m_state.step());
}

std::vector<KorvletDescriptor> KorvelOnboardingGuide::orderedTools() const
{
    if (!m_preferences)
        return {};
    return orderedCatalog(m_preferences->values().orderedIDs, m_content.catalog);
}

void KorvelOnboardingGuide::refreshCards()
{
    m_toolCards.setRows(orderedTools());
    if (!m_preferences) {
        m_enabledItems.setRows({});
        return;
    }
    const KorvelPreferences::Values& values = m_preferences->values();
    m_enabledItems.setRows(onboarding_pages::enabledItems(values.orderedIDs, values.enabledIDs, m_content.catalog));
}

QString KorvelOnboardingGuide::calendarTitle() const
{
    return onboarding_pages::calendarCard(m_state.calendar()).title;
}

QString KorvelOnboardingGuide::calendarDetail() const
{
    return onboarding_pages::calendarCard(m_state.calendar()).detail;
}

QString KorvelOnboardingGuide::calendarControlTitle() const
{
    return onboarding_pages::calendarCard(m_state.calendar()).controlTitle;
}

// Read from the card's control rather than the connection state, so the label and this flag can't
// disagree.
bool KorvelOnboardingGuide::calendarConnected() const
{
    return onboarding_pages::calendarCard(m_state.calendar()).control
           == onboarding_pages::CalendarCard::Control::connectedLabel;
}

bool KorvelOnboardingGuide::calendarBusy() const
{
    return onboarding_pages::calendarCard(m_state.calendar()).showsSpinner;
}

bool KorvelOnboardingGuide::calendarControlEnabled() const
{
    return onboarding_pages::calendarCard(m_state.calendar()).isEnabled;
}

QString KorvelOnboardingGuide::loginItemLine() const
{
    return m_loginItem ? onboarding_pages::loginItemLine(m_loginItem->isEnabled()) : QString();
}

void KorvelOnboardingGuide::primary()
{
    if (m_state.step() == KorvelOnboardingState::Step::start)
        finish();
    else
        m_state.move(1);
}

void KorvelOnboardingGuide::back()
{
    if (m_state.step() != KorvelOnboardingState::Step::welcome)
        m_state.move(-1);
}

// A method call gives QML nothing to watch, so a binding that doesn't also read
// preferencesRevision would keep its old answer after a switch.
bool KorvelOnboardingGuide::isEnabled(const QString& moduleID) const
{
    return m_preferences && m_preferences->values().enabledIDs.contains(moduleID);
}

void KorvelOnboardingGuide::setEnabled(const QString& moduleID, bool enabled)
{
    if (m_preferences)
        m_preferences->setEnabled(enabled, moduleID);
}

QColor KorvelOnboardingGuide::iconColor(const QString& moduleID, const QColor& accent) const
{
    return m_preferences ? m_preferences->color(moduleID, accent) : accent;
}

bool KorvelOnboardingGuide::showsIntelligenceLink() const
{
    // Calling an empty std::function throws, so it is tested first; without one the link stays
    // hidden.
    return m_content.intelligence && onboarding_pages::showsIntelligenceLink(m_content.intelligence());
}

} // namespace korvel

#include "moc_KorvelOnboardingGuide.cpp"
