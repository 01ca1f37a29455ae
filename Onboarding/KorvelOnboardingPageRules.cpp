/*
 * Turns state values into the words and flags the welcome guide's pages show. The functions work
 * from their arguments and keep nothing between calls except the table of tool descriptions.
 * KorvelOnboardingGuide calls them whenever a property is read, and the cards model asks for a
 * description each time it builds a card's map.
 */
#include "Onboarding/KorvelOnboardingPageRules.h"

#include "Shared/SettingsNames/SettingsNames.h"

#include <QCoreApplication>
#include <QHash>

namespace korvel::onboarding_pages {

namespace {

// Free functions have no class to take a translation context from, so it is fixed here; a text
// without a translation comes back unchanged.
QString tr(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate("KorvelOnboarding", text, comment);
}

const QHash<QString, QString>& toolDetails()
{
    // Built on the first call and then kept, so its texts stay in the language installed at that
    // moment; a translator has to be in place before the first card is read.
    static const QHash<QString, QString> table{
        {QStringLiteral("calendar"), tr("Your day, with meeting notes")},
        {QStringLiteral("recorder"), tr("Record and transcribe locally")},
        {QStringLiteral("media"), tr("Control what\u2019s playing")},
        {QStringLiteral("files"), tr("Move files between apps")},
        {QStringLiteral("clipboard"), tr("Search everything you copy")},
        {QStringLiteral("calculator"), tr("Calculations and history")},
        {QStringLiteral("reminders"), tr("Reminders, close at hand")},
        {QStringLiteral("notes"), tr("Notes saved on this computer")},
    };
    return table;
}

} // namespace

QString stepAccessibleLabel(KorvelOnboardingState::Step step)
{
    // A step whose enum value is 1 reads as number 2. The title is filled in last, so a "%1"
    // inside it can't be taken for a place marker.
    return tr("Step %1 of %2, %3", "Welcome guide step indicator: the step's number, the number of steps, its title")
        .arg(int(step) + 1)
        .arg(int(KorvelOnboardingState::allSteps.size()))
        .arg(KorvelOnboardingState::title(step));
}

QString toolDescription(const QString& moduleID, const QString& fallback)
{
    return toolDetails().value(moduleID, fallback);
}

std::vector<KorvletDescriptor> enabledItems(const QStringList& orderedIDs, const std::set<QString>& enabledIDs,
                                            const std::vector<KorvletDescriptor>& catalog)
{
    std::vector<KorvletDescriptor> items = orderedCatalog(orderedIDs, catalog);
    // The remaining modules keep their order: from A, B, C with B switched off, A, C is left.
    std::erase_if(items, [&](const KorvletDescriptor& item) { return !enabledIDs.contains(item.id); });
    return items;
}

CalendarCard calendarCard(const CalendarConnectionState& state)
{
    using Case = CalendarConnectionState::Case;
    const QString connectTitle = tr("Connect Calendar");
    const QString invitation =
        tr("See your events in Agenda and link notes to them. Korvel never changes your calendar.");
    // The cards are filled by position, so the order of CalendarCard's fields matters here. Only
    // connecting shows the spinner and disables the button, which prevents a second press while a
    // connection is under way.
    switch (state.value) {
    case Case::disconnected:
        return {connectTitle, invitation, CalendarCard::Control::connectButton,
                tr("Connect", "Button that connects Calendar"), false, true};
    case Case::connecting:
        return {connectTitle, invitation, CalendarCard::Control::connectButton, tr("Connecting\u2026"), true, false};
    case Case::connected:
        return {tr("Calendar connected"), tr("Your events appear in Agenda. Korvel never changes them."),
                CalendarCard::Control::connectedLabel, tr("Connected"), false, false};
    // Still the connect button under another title: a press runs the same connect action as in the
    // other states.
    case Case::denied:
        return {connectTitle, tr("Choose your calendar folder to see your events here."),
                CalendarCard::Control::connectButton, tr("Open Settings"), false, true};
    case Case::failed:
        return {connectTitle, state.message, CalendarCard::Control::connectButton, tr("Try Again"), false, true};
    }
    return {};
}

bool showsIntelligenceLink(MeetingIntelligence state)
{
    return state == MeetingIntelligence::notEnabled;
}

QString loginItemLine(bool opensAtLogin)
{
    const QString label = settings_names::openAtLoginLabel();
    const QString tab = settings_pages::title(settings_pages::Page::behavior);
    // One arg call with both texts replaces the markers in a single pass, so a percent sign in a
    // settings name does no harm.
    if (opensAtLogin)
        return tr("Korvel opens when you sign in. To stop that, turn off \u201c%1\u201d in Settings, under %2.",
                  "%1 is the settings switch, %2 the settings tab it is on")
            .arg(label, tab);
    return tr("Korvel doesn\u2019t open when you sign in. To have it ready, turn on \u201c%1\u201d in Settings, "
              "under %2.",
              "%1 is the settings switch, %2 the settings tab it is on")
        .arg(label, tab);
}

} // namespace korvel::onboarding_pages
