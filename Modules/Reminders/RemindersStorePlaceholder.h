#pragma once
// Stands in for the reminders store until the reminders module provides it: no access, no reminders.

#include "Modules/Reminders/RemindersStore.h"

namespace korvel {

class RemindersStorePlaceholder final : public RemindersStore {
    Q_OBJECT
public:
    using RemindersStore::RemindersStore;
    void refreshAuthorizationAndReminders() override {}
    const std::vector<Reminder>& reminders() const override { return m_reminders; }
    RemindersConnectionState connectionState() const override { return RemindersConnectionState::disconnected; }
    bool isLoading() const override { return false; }

private:
    const std::vector<Reminder> m_reminders;
};

} // namespace korvel
