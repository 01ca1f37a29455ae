#pragma once
// What the shell and the rails use of the reminders store.

#include "Modules/Reminders/Reminder.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace korvel {

enum class RemindersConnectionState { disconnected, connecting, connected, denied };

class RemindersStore : public QObject {
    Q_OBJECT
public:
    // What setCompleted did: saved, no such reminder, not connected, or failed with `error`.
    enum class CompletionResult { saved, notFound, unavailable, failed };

    using QObject::QObject;

    // Re-reads the reminders authorisation and, when allowed, reloads the reminders.
    virtual void refreshAuthorizationAndReminders() = 0;

    // Every incomplete reminder of the reminder store.
    virtual const std::vector<Reminder>& reminders() const = 0;
    virtual RemindersConnectionState connectionState() const = 0;
    // A reminder fetch is under way.
    virtual bool isLoading() const = 0;

    // Sets a reminder's completion; unavailable while the store is not connected.
    virtual CompletionResult setCompleted(const QString&, bool) { return CompletionResult::unavailable; }
    // The text of the last failure; nullopt when none.
    virtual const std::optional<QString>& error() const
    {
        static const std::optional<QString> none;
        return none;
    }

    // The reminder's due date; nullopt when it has none.
    static std::optional<ReferenceDate> dueDate(const Reminder& reminder) { return reminder.dueDate; }

signals:
    void remindersChanged();
    void connectionStateChanged();
    void isLoadingChanged();
};

} // namespace korvel
