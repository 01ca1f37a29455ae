#pragma once
// What the shell and the rails use of the reminders store.

#include "Modules/Reminders/Reminder.h"

#include <QObject>
#include <QString>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace korvel {

enum class RemindersConnectionState { disconnected, connecting, connected, denied };

class RemindersStore : public QObject {
    Q_OBJECT
public:
    // What setCompleted did: saved, no such reminder, not connected, or failed with `error`.
    enum class CompletionResult { saved, notFound, unavailable, failed };

    // What became of a reminder an action item links to.
    struct LinkedReminderState {
        enum class Case { present, missing, unavailable };
        Case value = Case::unavailable;
        bool isCompleted = false;

        static LinkedReminderState present(bool completed) { return {Case::present, completed}; }
        static LinkedReminderState missing() { return {Case::missing, false}; }
        bool operator==(const LinkedReminderState&) const = default;
    };
    using LinkedReminderStates = std::map<QString, LinkedReminderState>;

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

    // The list new reminders go to; empty when no list can be written.
    virtual QString defaultListID() const { return {}; }
    // The new reminder's identifier; nullopt on failure, with the reason in `error`.
    virtual std::optional<QString> createReminder(const QString& title, const QString& listID,
                                                  const std::optional<ReferenceDate>& dueDate,
                                                  const std::optional<ReferenceDate>& alarmDate)
    {
        (void)title, (void)listID, (void)dueDate, (void)alarmDate;
        return std::nullopt;
    }
    // The state of every followed reminder; announced by linkedReminderStatesChanged().
    virtual const LinkedReminderStates& linkedReminderStates() const
    {
        static const LinkedReminderStates none;
        return none;
    }
    // Follows the states of these reminders from now on; empty identifiers are dropped.
    virtual void observeLinkedReminderIDs(const std::set<QString>& identifiers) { (void)identifiers; }

    // The reminder's due date; nullopt when it has none.
    static std::optional<ReferenceDate> dueDate(const Reminder& reminder) { return reminder.dueDate; }

signals:
    void remindersChanged();
    void connectionStateChanged();
    void isLoadingChanged();
    void linkedReminderStatesChanged();
};

} // namespace korvel
