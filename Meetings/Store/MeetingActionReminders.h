#pragma once
// The action items of the meeting store's records: completion and dismissal, reminders made
// from them, and items that follow the completion of their linked reminders. Main thread only.
// A reminder whose file could not be written after all is unlinked again and its draft comes
// back with the reminders store's reason; a completion taken back shows that reason.

#include "Meetings/Store/MeetingActions.h"
#include "Meetings/Store/MeetingRecordEditing.h"

#include <map>

namespace korvel {

class MeetingActionReminders final : public MeetingActions {
    Q_OBJECT
public:
    // `reminders` null: no reminder is ever made or followed.
    MeetingActionReminders(MeetingRecordEditing& records, RemindersStore* reminders, QObject* parent = nullptr);

    void toggleActionItem(const QUuid& meetingID, const QString& actionID) override;
    void setActionDismissed(const QUuid& meetingID, const QString& actionID, bool dismissed) override;
    RemindersStore* reminders() const override { return m_reminders; }
    const std::optional<MeetingReminderDraft>& reminderDraft() const override { return m_reminderDraft; }
    void addReminder(const QUuid& meetingID, const QString& actionID) override;
    bool saveReminder(const MeetingReminderDraft& draft) override;
    void clearReminderDraft() override { setReminderDraft(std::nullopt); }
    std::optional<MeetingActionReminderLink> linkedAction(const QString& reminderID) const override;

    // Tells the reminders store which reminders the records' action items link to; called
    // whenever the records were loaded or some left.
    void observeLinkedReminderIDs();
    // The meeting is going away with its notes: a draft of it is dropped.
    void meetingRemoved(const QUuid& meetingID);

private:
    void setReminderDraft(const std::optional<MeetingReminderDraft>& draft);
    // The action item may get a new reminder: it has none, or its reminder was deleted.
    bool mayGetReminder(const MeetingActionItem& item) const;
    void applyLinkedReminderStates();
    void reminderWriteFinished(const QString& identifier, bool takenBack);

    MeetingRecordEditing& m_records;
    RemindersStore* m_reminders = nullptr;
    std::optional<MeetingReminderDraft> m_reminderDraft;
    // Saved drafts whose reminder's file is still being written, by reminder identifier.
    std::map<QString, MeetingReminderDraft> m_writingDrafts;
};

} // namespace korvel
