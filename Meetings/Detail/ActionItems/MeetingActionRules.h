#pragma once
// Texts, lists and enable rules of the action-item checklist, the reminder status of a row
// and the reminder review sheet.

#include "Core/ReferenceDate.h"
#include "Meetings/Model/MeetingReminderLinks.h"
#include "Meetings/Model/MeetingSummary.h"
#include "Modules/Reminders/RemindersStore.h"

#include <QList>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace korvel {

// "%1 of %2 done" over the items that are not dismissed; nullopt when every item is dismissed.
std::optional<QString> meetingActionProgressText(const QList<MeetingActionItem>& items);
// The rows in stored order: every item that is not dismissed, and the dismissed ones while shown.
QList<MeetingActionItem> meetingListedActions(const QList<MeetingActionItem>& items, bool showsDismissed);
// "Show %n dismissed" / "Hide dismissed"; empty when no item is dismissed.
QString meetingDismissedToggleText(const QList<MeetingActionItem>& items, bool showsDismissed);

// The dot of a row's owner chip: secondary whenever the item has an owner text (even blank),
// else the owner speaker's colour.
enum class MeetingOwnerDot { secondary, speaker };
MeetingOwnerDot meetingOwnerDot(const MeetingActionItem& item);
// Whether a row shows a due chip.
bool meetingActionHasDue(const MeetingActionItem& item);

QString meetingActionCheckboxLabel(const MeetingActionItem& item);
QString meetingActionDismissHelp(const MeetingActionItem& item);
QString meetingActionDismissLabel(const MeetingActionItem& item);
QString meetingActionDismissMenuText(const MeetingActionItem& item);

// What a row's reminder status shows.
enum class MeetingReminderStatus { remindMe, remindMeAgain, completed, inReminders, linked };
using MeetingLinkedStates = LinkedReminders::LinkedReminderStates;
MeetingReminderStatus meetingReminderStatus(const MeetingActionItem& item, const MeetingLinkedStates& states);
QString meetingReminderStatusText(MeetingReminderStatus status);
// The symbol beside the status text: "plus" on the add button, "checkmark" or "link" on a label.
QString meetingReminderStatusSymbol(MeetingReminderStatus status);
// The help text of the status; empty when it has none.
QString meetingReminderStatusHelp(MeetingReminderStatus status);
// The add button's case: it calls addReminder.
inline bool meetingReminderStatusOffersAdd(MeetingReminderStatus status)
{
    return status == MeetingReminderStatus::remindMe || status == MeetingReminderStatus::remindMeAgain;
}

// The sheet's time switch and picker at start: the alarm date, else the due date, else an hour
// after `now`.
bool meetingReminderStartsWithTime(const MeetingReminderDraft& draft);
ReferenceDate meetingReminderStartTime(const MeetingReminderDraft& draft, ReferenceDate now);
// The draft's list while it is still writable, else the store's default list.
QString meetingReminderChosenList(const QString& listID, const std::vector<ReminderList>& writable,
                                  const QString& defaultListID);
// "Add reminder": connected, a writable list, a list chosen and a title not blank.
bool meetingReminderCanAdd(RemindersConnectionState state, bool hasWritableList, const QString& listID,
                           const QString& title);
// The draft as saved: due and alarm both at `time`, or both none.
MeetingReminderDraft meetingReminderSavedDraft(MeetingReminderDraft draft, bool hasTime, ReferenceDate time);

QString meetingReminderDestinationText(RemindersConnectionState state, bool hasWritableList);
QString meetingReminderConnectButtonText(RemindersConnectionState state);
// The sentence under the rail option, or alone while the option is hidden; empty when none.
QString meetingReminderRailHint(bool showsOption, bool showInKorvel, bool hasTime);

} // namespace korvel
