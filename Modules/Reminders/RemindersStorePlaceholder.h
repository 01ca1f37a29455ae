#pragma once
// Stands in for the reminders store until the reminders module provides it: no access, no reminders.

#include "Modules/Reminders/RemindersStore.h"

namespace korvel {

class RemindersStorePlaceholder final : public RemindersStore {
    Q_OBJECT
public:
    using RemindersStore::RemindersStore;
    void refreshAuthorizationAndReminders() override {}
};

} // namespace korvel
