/*
 * Decides what the action-item checklist and the reminder form show, as functions that compute
 * their result from their arguments and keep no state. For a row, the item and the linked reminder
 * states are first reduced to one MeetingReminderStatus, from which text, symbol and help are then
 * chosen. For the form, the functions pick the starting time and list, decide whether adding is
 * allowed, and write the chosen time back into the draft.
 */
#include "Meetings/Detail/ActionItems/MeetingActionRules.h"

#include <QCoreApplication>

#include <algorithm>

namespace korvel {

namespace {
// A count of 0 or more replaces %n in the text and selects the plural form; the default of -1
// means the text has no count.
QString tr(const char* text, int n = -1)
{
    return QCoreApplication::translate("MeetingActions", text, nullptr, n);
}
} // namespace

std::optional<QString> meetingActionProgressText(const QList<MeetingActionItem>& items)
{
    int visible = 0;
    int done = 0;
    for (const MeetingActionItem& item : items) {
        // Dismissed items count neither as done nor towards the total: of four items, one
        // dismissed and two of the others completed, the text is "2 of 3 done".
        if (item.isDismissed)
            continue;
        ++visible;
        done += item.isCompleted ? 1 : 0;
    }
    if (visible == 0)
        return std::nullopt;
    return tr("%1 of %2 done").arg(done).arg(visible);
}

QList<MeetingActionItem> meetingListedActions(const QList<MeetingActionItem>& items, bool showsDismissed)
{
    // The items are copied in their original order, so showing dismissed ones puts them back in
    // their places rather than at the end.
    QList<MeetingActionItem> listed;
    for (const MeetingActionItem& item : items)
        if (!item.isDismissed || showsDismissed)
            listed.append(item);
    return listed;
}

QString meetingDismissedToggleText(const QList<MeetingActionItem>& items, bool showsDismissed)
{
    const auto dismissed = std::count_if(items.begin(), items.end(), [](const auto& item) { return item.isDismissed; });
    if (dismissed == 0)
        return {};
    // With three dismissed items this gives "Show 3 dismissed" while they are hidden; the hide
    // text carries no number.
    return showsDismissed ? tr("Hide dismissed") : tr("Show %n dismissed", int(dismissed));
}

MeetingOwnerDot meetingOwnerDot(const MeetingActionItem& item)
{
    // An item with no owner at all also yields speaker, so callers must check separately that
    // there is a name to show.
    return item.owner ? MeetingOwnerDot::secondary : MeetingOwnerDot::speaker;
}

bool meetingActionHasDue(const MeetingActionItem& item)
{
    // A due text can be present but empty; both checks must pass before a caller dereferences
    // dueText for display.
    return item.dueText && !item.dueText->isEmpty();
}

QString meetingActionCheckboxLabel(const MeetingActionItem& item)
{
    return item.isCompleted ? tr("Mark action item incomplete") : tr("Complete action item");
}

QString meetingActionDismissHelp(const MeetingActionItem& item)
{
    return item.isDismissed ? tr("Restore this action") : tr("Not an action. Dismiss it");
}

QString meetingActionDismissLabel(const MeetingActionItem& item)
{
    return item.isDismissed ? tr("Restore action item") : tr("Dismiss action item");
}

QString meetingActionDismissMenuText(const MeetingActionItem& item)
{
    return item.isDismissed ? tr("Restore action") : tr("Dismiss action");
}

MeetingReminderStatus meetingReminderStatus(const MeetingActionItem& item, const MeetingLinkedStates& states)
{
    using Case = LinkedReminders::LinkedReminderState::Case;
    if (!item.reminderIdentifier)
        return MeetingReminderStatus::remindMe;
    const auto found = states.find(*item.reminderIdentifier);
    // The item has a reminder identifier but its state is not known, so the status claims no more
    // than the link. An unavailable state ends the same way, while a missing one offers to add the
    // reminder again.
    if (found == states.end())
        return MeetingReminderStatus::linked;
    switch (found->second.value) {
    case Case::missing:
        return MeetingReminderStatus::remindMeAgain;
    case Case::present:
        return found->second.isCompleted ? MeetingReminderStatus::completed : MeetingReminderStatus::inReminders;
    case Case::unavailable:
        break;
    }
    return MeetingReminderStatus::linked;
}

QString meetingReminderStatusText(MeetingReminderStatus status)
{
    switch (status) {
    case MeetingReminderStatus::remindMe:
        return tr("Remind me");
    case MeetingReminderStatus::remindMeAgain:
        return tr("Remind me again");
    case MeetingReminderStatus::completed:
        return tr("Completed in Reminders");
    case MeetingReminderStatus::inReminders:
        return tr("In Reminders");
    case MeetingReminderStatus::linked:
        break;
    }
    // Reached for linked, which leaves the switch by break. Having no default label lets compilers
    // with switch warnings point out a status added later.
    return tr("Reminder linked");
}

QString meetingReminderStatusSymbol(MeetingReminderStatus status)
{
    switch (status) {
    case MeetingReminderStatus::remindMe:
    case MeetingReminderStatus::remindMeAgain:
        return QStringLiteral("plus");
    case MeetingReminderStatus::completed:
    case MeetingReminderStatus::inReminders:
        return QStringLiteral("checkmark");
    case MeetingReminderStatus::linked:
        break;
    }
    return QStringLiteral("link");
}

QString meetingReminderStatusHelp(MeetingReminderStatus status)
{
    return status == MeetingReminderStatus::linked ? tr("Connect Reminders to check its status.") : QString();
}

bool meetingReminderStartsWithTime(const MeetingReminderDraft& draft)
{
    return draft.alarmDate || draft.dueDate;
}

ReferenceDate meetingReminderStartTime(const MeetingReminderDraft& draft, ReferenceDate now)
{
    // The alarm wins over the due date when both are set. With neither, the form starts 3600
    // seconds, one hour, after now.
    if (draft.alarmDate)
        return *draft.alarmDate;
    if (draft.dueDate)
        return *draft.dueDate;
    return now.addingSeconds(3600);
}

QString meetingReminderChosenList(const QString& listID, const std::vector<ReminderList>& writable,
                                  const QString& defaultListID)
{
    // A list that is no longer writable gives way to the default. The default itself is not
    // checked against the writable lists and may be empty, which meetingReminderCanAdd then
    // refuses.
    const bool kept = std::any_of(writable.begin(), writable.end(),
                                  [&](const ReminderList& list) { return list.calendarIdentifier == listID; });
    return kept ? listID : defaultListID;
}

bool meetingReminderCanAdd(RemindersConnectionState state, bool hasWritableList, const QString& listID,
                           const QString& title)
{
    // Trimming makes a title of nothing but spaces count as empty, so it cannot be added.
    return state == RemindersConnectionState::connected && hasWritableList && !listID.isEmpty()
        && !title.trimmed().isEmpty();
}

MeetingReminderDraft meetingReminderSavedDraft(MeetingReminderDraft draft, bool hasTime, ReferenceDate time)
{
    // Both dates always end up equal: the chosen time, or none, which also clears dates the draft
    // came with. The draft is taken by value, so the caller's own copy stays as it was.
    draft.dueDate = hasTime ? std::optional(time) : std::nullopt;
    draft.alarmDate = draft.dueDate;
    return draft;
}

QString meetingReminderDestinationText(RemindersConnectionState state, bool hasWritableList)
{
    switch (state) {
    case RemindersConnectionState::connected:
        // Empty means there is nothing to explain: Reminders is connected and has a list to write
        // to.
        return hasWritableList ? QString() : tr("Create a list in Reminders to add this action.");
    case RemindersConnectionState::denied:
        return tr("Allow Reminders access to choose a list.");
    case RemindersConnectionState::disconnected:
    case RemindersConnectionState::connecting:
        break;
    }
    return tr("Connect Reminders to choose where this action goes.");
}

QString meetingReminderConnectButtonText(RemindersConnectionState state)
{
    switch (state) {
    // Denied access gets its own text because it is changed in the settings, not by connecting
    // again.
    case RemindersConnectionState::denied:
        return tr("Open Settings");
    case RemindersConnectionState::connecting:
        return tr("Connecting…");
    case RemindersConnectionState::connected:
    case RemindersConnectionState::disconnected:
        break;
    }
    return tr("Connect Reminders");
}

QString meetingReminderRailHint(bool showsOption, bool showInKorvel, bool hasTime)
{
    const QString peek = tr("A gentle peek when it’s time, while you’re using this computer.");
    // With the option shown, the hint is never empty: the peek text needs both the option switched
    // on and a time, and every other combination suggests the korvlet. Without the option, a time
    // alone decides between the peek text and no hint.
    if (showsOption)
        return showInKorvel && hasTime ? peek : tr("Add the Reminders korvlet to keep your Reminders close.");
    return hasTime ? peek : QString();
}

} // namespace korvel
