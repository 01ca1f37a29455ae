/*
 * Implements the action-item interface with empty results and no effects, so code that needs one
 * can run without a store.
 */
#pragma once
// Action items for a test that has none: every request is ignored.

#include "Meetings/Store/MeetingActions.h"

namespace korvel::test {

class NoMeetingActions final : public MeetingActions {
public:
    void toggleActionItem(const QUuid&, const QString&) override {}
    void setActionDismissed(const QUuid&, const QString&, bool) override {}
    // Null, so code under test has to cope without a reminders store.
    RemindersStore* reminders() const override { return nullptr; }
    const std::optional<MeetingReminderDraft>& reminderDraft() const override { return m_none; }
    void addReminder(const QUuid&, const QString&) override {}
    bool saveReminder(const MeetingReminderDraft&) override { return false; }
    void clearReminderDraft() override {}
    std::optional<MeetingActionReminderLink> linkedAction(const QString&) const override { return std::nullopt; }

private:
    // Never assigned; it exists because reminderDraft() returns a reference, which needs an object
    // that outlives the call.
    std::optional<MeetingReminderDraft> m_none;
};

} // namespace korvel::test
