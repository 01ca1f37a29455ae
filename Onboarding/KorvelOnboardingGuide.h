#pragma once
// What the guide's view sees: the state, the three actions, the preferences the tool switches
// write, the catalogue snapshot and the language model's state. Every text and rule the
// pages show comes from here (KorvelOnboardingPageRules.h). Main thread only.

#include "Meetings/Analysis/MeetingIntelligence.h"
#include "Onboarding/KorvelOnboardingCardsModel.h"
#include "Onboarding/KorvelOnboardingState.h"
#include "Shared/Catalog/KorvletDescriptor.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

namespace korvel {

class KorvelLoginItemController;
class KorvelPreferences;

// What the guide shows beside its state and actions; the application hands it over.
struct KorvelOnboardingContent {
    // The shared preferences; without them the tools page is empty and the rail picture
    // shows no modules.
    KorvelPreferences* preferences = nullptr;
    // The module catalogue in catalogue order, taken once when the window is made.
    std::vector<KorvletDescriptor> catalog;
    // The language model's cached state; asked when the meetings page is built.
    std::function<MeetingIntelligence()> intelligence;
    // Opens the language model's settings.
    std::function<void()> openIntelligenceSettings;
    // Whether Korvel opens at login; without it the start page leaves that out.
    KorvelLoginItemController* loginItem = nullptr;
};

class KorvelOnboardingGuide final : public QObject {
    Q_OBJECT
    Q_PROPERTY(KorvelOnboardingState* state READ state CONSTANT)
    Q_PROPERTY(KorvelPreferences* preferences READ preferences CONSTANT)
    Q_MOC_INCLUDE("Shared/Preferences/KorvelPreferences.h")
    // "Step 2 of 4, Choose your tools".
    Q_PROPERTY(QString stepLabel READ stepLabel NOTIFY stepChanged)
    Q_PROPERTY(int stepCount READ stepCount CONSTANT)
    // The tool cards in the user's order; a switch changes no card.
    Q_PROPERTY(korvel::KorvelOnboardingCardsModel* toolCards READ toolCards CONSTANT)
    // The modules the rail picture shows.
    Q_PROPERTY(korvel::KorvelOnboardingCardsModel* enabledItems READ enabledItems CONSTANT)
    // Bumped on every change of the preferences; bindings that call the lookups below read it.
    Q_PROPERTY(int preferencesRevision READ preferencesRevision NOTIFY preferencesChanged)
    Q_PROPERTY(QString calendarTitle READ calendarTitle NOTIFY calendarChanged)
    Q_PROPERTY(QString calendarDetail READ calendarDetail NOTIFY calendarChanged)
    Q_PROPERTY(QString calendarControlTitle READ calendarControlTitle NOTIFY calendarChanged)
    Q_PROPERTY(bool calendarConnected READ calendarConnected NOTIFY calendarChanged)
    Q_PROPERTY(bool calendarBusy READ calendarBusy NOTIFY calendarChanged)
    Q_PROPERTY(bool calendarControlEnabled READ calendarControlEnabled NOTIFY calendarChanged)
    // The start page's line about opening at login; empty without a login item.
    Q_PROPERTY(QString loginItemLine READ loginItemLine NOTIFY loginItemChanged)
public:
    KorvelOnboardingGuide(KorvelOnboardingState& state, KorvelOnboardingActions actions,
                          KorvelOnboardingContent content = {}, QObject* parent = nullptr);

    KorvelOnboardingState* state() const { return &m_state; }
    KorvelPreferences* preferences() const { return m_preferences.data(); }
    QString stepLabel() const;
    int stepCount() const { return int(KorvelOnboardingState::allSteps.size()); }
    KorvelOnboardingCardsModel* toolCards() { return &m_toolCards; }
    KorvelOnboardingCardsModel* enabledItems() { return &m_enabledItems; }
    int preferencesRevision() const { return m_preferencesRevision; }
    QString calendarTitle() const;
    QString calendarDetail() const;
    QString calendarControlTitle() const;
    bool calendarConnected() const;
    bool calendarBusy() const;
    bool calendarControlEnabled() const;
    QString loginItemLine() const;

    Q_INVOKABLE void connectCalendar() { run(m_actions.connectCalendar); }
    Q_INVOKABLE void finish() { run(m_actions.finish); }
    Q_INVOKABLE void skip() { run(m_actions.skip); }
    // The primary button: Finish on the last step, else the next step.
    Q_INVOKABLE void primary();
    // Back one step; nothing on the first.
    Q_INVOKABLE void back();

    // Whether the module is switched on.
    Q_INVOKABLE bool isEnabled(const QString& moduleID) const;
    // Switches a module on or off in the preferences at once.
    Q_INVOKABLE void setEnabled(const QString& moduleID, bool enabled);
    // The module's icon colour, `accent` being its own.
    Q_INVOKABLE QColor iconColor(const QString& moduleID, const QColor& accent) const;
    // Whether the meetings page offers to turn on the language model; asks for its state now.
    Q_INVOKABLE bool showsIntelligenceLink() const;
    Q_INVOKABLE void openIntelligenceSettings() { run(m_content.openIntelligenceSettings); }

signals:
    void stepChanged();
    void preferencesChanged();
    void calendarChanged();
    void loginItemChanged();

private:
    static void run(const std::function<void()>& action)
    {
        if (action)
            action();
    }
    std::vector<KorvletDescriptor> orderedTools() const;
    void refreshCards();

    KorvelOnboardingState& m_state;
    KorvelOnboardingActions m_actions;
    KorvelOnboardingContent m_content;
    QPointer<KorvelPreferences> m_preferences;
    QPointer<KorvelLoginItemController> m_loginItem;
    int m_preferencesRevision = 0;
    KorvelOnboardingCardsModel m_toolCards{this};
    KorvelOnboardingCardsModel m_enabledItems{this};
};

} // namespace korvel
