#pragma once
// What the welcome guide's pages show, decided apart from the views: the step indicator's
// spoken text, the tool cards' descriptions and order, the calendar card of each connection
// state and whether the meetings page offers to turn on the language model.

#include "Meetings/Analysis/MeetingIntelligence.h"
#include "Modules/Calendar/CalendarConnectionState.h"
#include "Onboarding/KorvelOnboardingState.h"
#include "Shared/Catalog/KorvletDescriptor.h"

#include <QString>
#include <QStringList>

#include <set>
#include <vector>

namespace korvel::onboarding_pages {

// "Step 2 of 4, Choose your tools": the step's place among all steps and its title.
QString stepAccessibleLabel(KorvelOnboardingState::Step step);

// The tools page's one-line description of a module; `fallback` (the descriptor's detail)
// for a module the table does not name.
QString toolDescription(const QString& moduleID, const QString& fallback);

// The catalogue in the user's order, restricted to the enabled modules.
std::vector<KorvletDescriptor> enabledItems(const QStringList& orderedIDs, const std::set<QString>& enabledIDs,
                                            const std::vector<KorvletDescriptor>& catalog);

// The meetings page's calendar card for one connection state.
struct CalendarCard {
    enum class Control {
        connectButton,  // a button that runs the connect action
        connectedLabel, // the plain "Connected" label with a checkmark
    };
    QString title;
    QString detail; // the store's message verbatim for `failed`
    Control control = Control::connectButton;
    QString controlTitle;
    bool showsSpinner = false;
    bool isEnabled = true;

    bool operator==(const CalendarCard&) const = default;
};
CalendarCard calendarCard(const CalendarConnectionState& state);

// The link to the language model's settings shows only while the model is not turned on.
bool showsIntelligenceLink(MeetingIntelligence state);

// The start page's line about the login item: whether Korvel opens when the user signs in,
// and the settings switch that changes it, in the settings window's own words.
QString loginItemLine(bool opensAtLogin);

} // namespace korvel::onboarding_pages
