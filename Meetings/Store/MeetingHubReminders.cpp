// Reminders made from action items, and action items that follow their linked reminders.

#include "Meetings/Store/MeetingHub.h"

#include "Modules/Reminders/RemindersStore.h"

#include <set>

namespace korvel {

// Meant to be called once: a second call would make a second connection, and each signal would
// then apply the states twice. It only connects, so states published earlier are not applied here.
void MeetingHub::followLinkedReminders()
{
    if (m_reminders)
        connect(m_reminders, &RemindersStore::linkedReminderStatesChanged, this,
                &MeetingHub::applyLinkedReminderStates);
}

// Going from no draft to no draft is silent. Setting a draft always signals, even when it equals
// the one already held.
void MeetingHub::setReminderDraft(const std::optional<MeetingReminderDraft>& draft)
{
    if (!draft && !m_reminderDraft)
        return;
    m_reminderDraft = draft;
    emit reminderDraftChanged();
}

// An item without a link may get a reminder, and so may one whose reminder is reported as missing.
// If the store is absent or has no state for the identifier yet, the answer is no, because the
// linked reminder may still exist and a second one would duplicate it.
bool MeetingHub::mayGetReminder(const MeetingActionItem& item) const
{
    if (!item.reminderIdentifier)
        return true;
    if (!m_reminders)
        return false;
    const RemindersStore::LinkedReminderStates& states = m_reminders->linkedReminderStates();
    const auto state = states.find(*item.reminderIdentifier);
    return state != states.end() && state->second.value == RemindersStore::LinkedReminderState::Case::missing;
}

// Only opens a draft for the user to complete; the reminder itself is made in saveReminder().
void MeetingHub::addReminder(const QUuid& meetingID, const QString& actionID)
{
    if (!m_reminders || m_deletingIDs.contains(meetingID))
        return;
    MeetingRecord* r = record(meetingID);
    const MeetingActionItem* item = r ? r->actionItem(actionID) : nullptr;
    if (!item || !mayGetReminder(*item))
        return;
    // Copied before the refresh, so that item is not used after a call that leaves this class.
    const QString title = item->text;
    m_reminders->refreshAuthorizationAndReminders();
    MeetingReminderDraft draft;
    draft.meetingID = meetingID;
    draft.actionID = actionID;
    draft.title = title;
    draft.listID = m_reminders->defaultListID();
    setReminderDraft(draft);
}

// Repeats the checks of addReminder(), since the meeting or the item's link can have changed while
// the draft was open. False means that no reminder was made and the draft is kept.
bool MeetingHub::saveReminder(const MeetingReminderDraft& draft)
{
    if (!m_reminders || m_deletingIDs.contains(draft.meetingID))
        return false;
    MeetingRecord* r = record(draft.meetingID);
    const MeetingActionItem* item = r ? r->actionItem(draft.actionID) : nullptr;
    if (!item || !mayGetReminder(*item))
        return false;
    const std::optional<QString> identifier =
        m_reminders->createReminder(draft.title, draft.listID, draft.dueDate, draft.alarmDate);
    if (!identifier)
        return false; // the draft stays; the reminders store holds the reason
    // Creating the reminder may have let other code run: look the meeting up again.
    if (!m_deletingIDs.contains(draft.meetingID)) {
        if (MeetingRecord* current = record(draft.meetingID)) {
            if (MeetingActionItem* linked = current->actionItem(draft.actionID)) {
                linked->reminderIdentifier = *identifier;
                recordsDidChange();
                persist(*current);
            }
        }
    }
    // The reminder exists by now, so the draft closes and the result is true even if the action
    // item has gone and nothing was linked. Keeping the draft would invite saving the same
    // reminder twice.
    setReminderDraft(std::nullopt);
    return true;
}

void MeetingHub::clearReminderDraft() { setReminderDraft(std::nullopt); }

// Gives the first match in list order, as copies that stay valid when the records change. An item
// without a link never matches, not even an empty reminderID, because an empty optional differs
// from every string.
std::optional<MeetingActionReminderLink> MeetingHub::linkedAction(const QString& reminderID) const
{
    for (const MeetingRecord& r : m_records) {
        if (!r.summary)
            continue;
        for (const MeetingActionItem& item : r.summary->actionItems) {
            if (item.reminderIdentifier == reminderID)
                return MeetingActionReminderLink{r.id, item.id, r.event.title, item.text};
        }
    }
    return std::nullopt;
}

// Hands over the complete set each time, not the difference from the last one; an identifier used
// by several items appears once, and an empty set is passed on too.
void MeetingHub::observeLinkedReminderIDs()
{
    if (!m_reminders)
        return;
    // Meetings being deleted count too: their reminders stay followed until they are gone.
    std::set<QString> identifiers;
    for (const MeetingRecord& r : m_records) {
        if (!r.summary)
            continue;
        for (const MeetingActionItem& item : r.summary->actionItems) {
            if (item.reminderIdentifier)
                identifiers.insert(*item.reminderIdentifier);
        }
    }
    m_reminders->observeLinkedReminderIDs(identifiers);
}

// Carries completion one way, from reminder to action item. Items whose reminder is missing or has
// no known state keep their own value.
void MeetingHub::applyLinkedReminderStates()
{
    if (!m_reminders)
        return;
    // A copy: saving re-announces the identifiers, which may publish new states meanwhile.
    const RemindersStore::LinkedReminderStates states = m_reminders->linkedReminderStates();
    for (qsizetype index = 0; index < m_records.size(); ++index) {
        MeetingRecord& r = m_records[index];
        if (m_deletingIDs.contains(r.id) || !r.summary)
            continue;
        bool changed = false;
        for (MeetingActionItem& item : r.summary->actionItems) {
            if (!item.reminderIdentifier)
                continue;
            const auto state = states.find(*item.reminderIdentifier);
            // Skipping equal values also ends the cycle through saving: once an item has taken
            // over the reminder's state, the next round finds nothing to change and saves nothing.
            if (state == states.end() || state->second.value != RemindersStore::LinkedReminderState::Case::present
                || item.isCompleted == state->second.isCompleted)
                continue;
            item.isCompleted = state->second.isCompleted;
            changed = true;
        }
        // One save per meeting, however many of its items changed: three newly completed items
        // lead to a single persist().
        if (changed) {
            recordsDidChange();
            persist(m_records[index]);
        }
    }
}

} // namespace korvel
