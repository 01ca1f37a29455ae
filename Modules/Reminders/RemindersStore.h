#pragma once
// What the shell and the rails use of the reminders store.

#include <QObject>

namespace korvel {

class RemindersStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Re-reads the reminders authorisation and, when allowed, reloads the reminders.
    virtual void refreshAuthorizationAndReminders() = 0;
};

} // namespace korvel
