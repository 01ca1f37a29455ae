/*
 * Changes the action items inside meeting records and keeps them in step with their linked
 * reminders. A reminder starts as a draft from addReminder, saveReminder creates and links it, and
 * reminderWriteFinished later confirms the link or undoes it. Completion travels both ways:
 * toggleActionItem writes to the reminder before the record, and applyLinkedReminderStates copies
 * published reminder states back into the records. Record pointers are looked up again after calls
 * into the reminders store, because those calls can lead back here and change the records.
 */
#include "Meetings/Store/MeetingActionReminders.h"

#include "Meetings/Store/MeetingStoreMessages.h"
#include "Modules/Reminders/RemindersStore.h"

#include <set>

namespace korvel {

MeetingActionReminders::MeetingActionReminders(MeetingRecordEditing& records, RemindersStore* reminders,
                                               QObject* parent)
    : MeetingActions(parent), m_records(records), m_reminders(reminders)
{
    // Without a reminders store nothing is connected, so the two slots below never run from a
    // signal; the methods check the pointer themselves.
    if (!m_reminders)
        return;
    connect(m_reminders, &LinkedReminders::linkedReminderStatesChanged, this,
            &MeetingActionReminders::applyLinkedReminderStates);
    connect(m_reminders, &RemindersStore::reminderWriteFinished, this, &MeetingActionReminders::reminderWriteFinished);
}

void MeetingActionReminders::toggleActionItem(const QUuid& meetingID, const QString& actionID)
{
    if (m_records.isQuittingEdits() || m_records.isDeleting(meetingID))
        return;
    MeetingRecord* r = m_records.editedRecord(meetingID);
    const MeetingActionItem* item = r ? r->actionItem(actionID) : nullptr;
    if (!item)
        return;
    // The target state is fixed here as the opposite of this value, so a change made during the
    // reminder call cannot turn the toggle around.
    const bool wasCompleted = item->isCompleted;
    // The identifier is a copy, since the item it comes from may change while setCompleted runs.
    if (const std::optional<QString> reminder = item->reminderIdentifier) {
        using Result = RemindersStore::CompletionResult;
        const Result result = m_reminders ? m_reminders->setCompleted(*reminder, !wasCompleted) : Result::unavailable;
        if (result == Result::unavailable) {
            m_records.showEditError(meetingStoreText("Connect Reminders to change this linked action."));
            return;
        }
        // A null store has already returned as unavailable, so m_reminders can be used here
        // without a check.
        if (result == Result::failed) {
            m_records.showEditError(
                m_reminders->error().value_or(meetingStoreText("This reminder could not be updated.")));
            return;
        }
        // The reminder's observation may have brought the new state in already.
        r = m_records.editedRecord(meetingID);
        // If the item was open, setCompleted may have led applyLinkedReminderStates to mark it
        // completed and save it; the value then differs from wasCompleted and nothing is left to
        // write.
        if (const MeetingActionItem* now = r ? r->actionItem(actionID) : nullptr; now && now->isCompleted != wasCompleted)
            return;
    }
    if (m_records.isDeleting(meetingID))
        return;
    if (MeetingRecord* changed = m_records.editedRecord(meetingID)) {
        if (MeetingActionItem* target = changed->actionItem(actionID))
            target->isCompleted = !wasCompleted;
        m_records.saveEditedRecord(*changed);
    }
}

void MeetingActionReminders::setActionDismissed(const QUuid& meetingID, const QString& actionID, bool dismissed)
{
    if (m_records.isQuittingEdits() || m_records.isDeleting(meetingID))
        return;
    if (MeetingRecord* r = m_records.editedRecord(meetingID)) {
        if (MeetingActionItem* item = r->actionItem(actionID))
            item->isDismissed = dismissed;
        m_records.saveEditedRecord(*r);
    }
}

void MeetingActionReminders::setReminderDraft(const std::optional<MeetingReminderDraft>& draft)
{
    // Clearing an empty draft is silent, while setting a draft announces it even when it equals
    // the current one.
    if (!draft && !m_reminderDraft)
        return;
    m_reminderDraft = draft;
    emit reminderDraftChanged();
}

bool MeetingActionReminders::mayGetReminder(const MeetingActionItem& item) const
{
    if (!item.reminderIdentifier)
        return true;
    if (!m_reminders)
        return false;
    const LinkedReminders::LinkedReminderStates& states = m_reminders->linkedReminderStates();
    const auto state = states.find(*item.reminderIdentifier);
    // A linked reminder without a published state still counts as existing, so the item gets no
    // second one; only an explicit missing state frees it.
    return state != states.end() && state->second.value == LinkedReminders::LinkedReminderState::Case::missing;
}

void MeetingActionReminders::addReminder(const QUuid& meetingID, const QString& actionID)
{
    if (!m_reminders || m_records.isDeleting(meetingID))
        return;
    MeetingRecord* r = m_records.editedRecord(meetingID);
    const MeetingActionItem* item = r ? r->actionItem(actionID) : nullptr;
    if (!item || !mayGetReminder(*item))
        return;
    // Copied before the refresh, so the item pointer is not needed once the store has run.
    const QString title = item->text;
    m_reminders->refreshAuthorizationAndReminders();
    MeetingReminderDraft draft;
    draft.meetingID = meetingID;
    draft.actionID = actionID;
    draft.title = title;
    draft.listID = m_reminders->defaultListID();
    setReminderDraft(draft);
}

bool MeetingActionReminders::saveReminder(const MeetingReminderDraft& draft)
{
    if (!m_reminders || m_records.isDeleting(draft.meetingID))
        return false;
    MeetingRecord* r = m_records.editedRecord(draft.meetingID);
    const MeetingActionItem* item = r ? r->actionItem(draft.actionID) : nullptr;
    // Checked again although addReminder did so, because the item may have gone or been linked
    // while the draft was open.
    if (!item || !mayGetReminder(*item))
        return false;
    const std::optional<QString> identifier =
        m_reminders->createReminder(draft.title, draft.listID, draft.dueDate, draft.alarmDate);
    if (!identifier)
        return false; // the draft stays; the reminders store holds the reason
    // Registered before the item is linked and saved, so a write result that arrives from then on
    // finds its draft.
    m_writingDrafts[*identifier] = draft;
    // Creating the reminder may have let other code run: look the meeting up again.
    if (!m_records.isDeleting(draft.meetingID)) {
        if (MeetingRecord* current = m_records.editedRecord(draft.meetingID)) {
            if (MeetingActionItem* linked = current->actionItem(draft.actionID)) {
                linked->reminderIdentifier = *identifier;
                m_records.saveEditedRecord(*current);
            }
        }
    }
    // The draft closes even if the meeting or item disappeared meanwhile, because the reminder
    // itself was accepted.
    setReminderDraft(std::nullopt);
    return true;
}

std::optional<MeetingActionReminderLink> MeetingActionReminders::linkedAction(const QString& reminderID) const
{
    // A linear search in record order; the first item with this identifier wins, and records
    // without a summary have no action items to look at.
    for (const MeetingRecord& r : m_records.editedRecords()) {
        if (!r.summary)
            continue;
        for (const MeetingActionItem& item : r.summary->actionItems) {
            if (item.reminderIdentifier == reminderID)
                return MeetingActionReminderLink{r.id, item.id, r.event.title, item.text};
        }
    }
    return std::nullopt;
}

void MeetingActionReminders::observeLinkedReminderIDs()
{
    if (!m_reminders)
        return;
    // Meetings being deleted count too: their reminders stay followed until they are gone.
    std::set<QString> identifiers;
    for (const MeetingRecord& r : m_records.editedRecords()) {
        if (!r.summary)
            continue;
        for (const MeetingActionItem& item : r.summary->actionItems) {
            if (item.reminderIdentifier)
                identifiers.insert(*item.reminderIdentifier);
        }
    }
    // The whole set is passed each time, also when it is empty, and items sharing a reminder
    // appear in it once.
    m_reminders->observeLinkedReminderIDs(identifiers);
}

void MeetingActionReminders::meetingRemoved(const QUuid& meetingID)
{
    // Only the open draft is dropped. An entry in m_writingDrafts stays until its write finishes,
    // where the handler checks that the meeting still exists.
    if (m_reminderDraft && m_reminderDraft->meetingID == meetingID)
        setReminderDraft(std::nullopt);
}

void MeetingActionReminders::reminderWriteFinished(const QString& identifier, bool takenBack)
{
    const auto writing = m_writingDrafts.find(identifier);
    if (writing == m_writingDrafts.end()) {
        // A completion the store took back: the linked state has followed it already.
        if (takenBack && linkedAction(identifier))
            m_records.showEditError(
                m_reminders->error().value_or(meetingStoreText("This reminder could not be updated.")));
        return;
    }
    // A copy, since erasing the map entry destroys the draft it refers to.
    const MeetingReminderDraft draft = writing->second;
    m_writingDrafts.erase(writing);
    if (!takenBack)
        return;
    // The reminder was never made: the action item loses the link and the draft comes back.
    if (!m_records.isDeleting(draft.meetingID)) {
        if (MeetingRecord* r = m_records.editedRecord(draft.meetingID)) {
            // The link is removed only if it still names this reminder; a newer link stays
            // untouched.
            if (MeetingActionItem* item = r->actionItem(draft.actionID); item && item->reminderIdentifier == identifier) {
                item->reminderIdentifier.reset();
                m_records.saveEditedRecord(*r);
            }
            // A draft opened since stays; it shows the same reason.
            if (!m_reminderDraft)
                setReminderDraft(draft);
        }
    }
}

void MeetingActionReminders::applyLinkedReminderStates()
{
    if (!m_reminders)
        return;
    // A copy: saving re-announces the identifiers, which may publish new states meanwhile.
    const LinkedReminders::LinkedReminderStates states = m_reminders->linkedReminderStates();
    QList<MeetingRecord>& records = m_records.editedRecords();
    // An index with the size read on each pass keeps no iterator across a save, which can run
    // other code.
    for (qsizetype index = 0; index < records.size(); ++index) {
        MeetingRecord& r = records[index];
        if (m_records.isDeleting(r.id) || !r.summary)
            continue;
        bool changed = false;
        for (MeetingActionItem& item : r.summary->actionItems) {
            if (!item.reminderIdentifier)
                continue;
            const auto state = states.find(*item.reminderIdentifier);
            // Only a present reminder passes on its completion; an unknown or missing one leaves
            // the item as it is. Equal values are skipped, so a state published again after a save
            // causes no further save.
            if (state == states.end() || state->second.value != LinkedReminders::LinkedReminderState::Case::present
                || item.isCompleted == state->second.isCompleted)
                continue;
            item.isCompleted = state->second.isCompleted;
            changed = true;
        }
        // One save covers all changed items of a record, and it comes after the loop over them has
        // ended.
        if (changed)
            m_records.saveEditedRecord(records[index]);
    }
}

} // namespace korvel

#include "moc_MeetingActionReminders.cpp"
