#pragma once
// What the shell and the rails use of the reminders store.

#include "Modules/Reminders/LinkedReminders.h"
#include "Modules/Reminders/Reminder.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace korvel {

enum class RemindersConnectionState { disconnected, connecting, connected, denied };

class RemindersStore : public LinkedReminders {
    Q_OBJECT
public:
    // What setCompleted did: saved, no such reminder, not connected, or failed with `error`.
    enum class CompletionResult { saved, notFound, unavailable, failed };

    using LinkedReminders::LinkedReminders;

    // Re-reads the reminders authorisation and, when allowed, reloads the reminders.
    virtual void refreshAuthorizationAndReminders() = 0;

    // Every incomplete reminder of the reminder store.
    virtual const std::vector<Reminder>& reminders() const = 0;
    virtual RemindersConnectionState connectionState() const = 0;
    // A reminder fetch is under way.
    virtual bool isLoading() const = 0;

    // Sets a reminder's completion; unavailable while the store is not connected. Where the
    // file is written later, saved means the change is shown and under way: a write that
    // fails then takes it back and announces reminderWriteFinished with takenBack set.
    virtual CompletionResult setCompleted(const QString&, bool) { return CompletionResult::unavailable; }
    // The text of the last failure; nullopt when none.
    virtual const std::optional<QString>& error() const
    {
        static const std::optional<QString> none;
        return none;
    }
    // Replaces the failure text; the reminders view clears it when the user dismisses it.
    virtual void setError(std::optional<QString> error) { (void)error; }

    // The list new reminders go to; empty when no list can be written.
    virtual QString defaultListID() const { return {}; }
    // The new reminder's identifier; nullopt on failure, with the reason in `error`. Where the
    // file is written later, the reminder is listed at once, and a write that fails takes it
    // out again and announces reminderWriteFinished with takenBack set.
    virtual std::optional<QString> createReminder(const QString& title, const QString& listID,
                                                  const std::optional<ReferenceDate>& dueDate,
                                                  const std::optional<ReferenceDate>& alarmDate)
    {
        (void)title, (void)listID, (void)dueDate, (void)alarmDate;
        return std::nullopt;
    }
    // The lists new reminders can be written to.
    virtual std::vector<ReminderList> writableLists() const { return {}; }
    // Asks for the reminders folder while access is undecided, else refreshes.
    virtual void requestAccess() {}
    // Lets the user choose another reminders folder.
    virtual void chooseRemindersFolder() {}

    // The reminder lists; none where the store keeps no lists.
    virtual const std::vector<ReminderList>& lists() const
    {
        static const std::vector<ReminderList> none;
        return none;
    }
    // The reminders of the selected list, or every reminder when no list is selected.
    virtual std::vector<Reminder> visibleReminders() const { return {}; }
    // The list the reminders view shows; empty for every list.
    virtual const QString& selectedListID() const
    {
        static const QString none;
        return none;
    }
    virtual void setSelectedListID(const QString& identifier) { (void)identifier; }
    // The reminder the reminders view shows selected; nullopt when none.
    virtual const std::optional<QString>& selectedReminderID() const
    {
        static const std::optional<QString> none;
        return none;
    }
    virtual void setSelectedReminderID(std::optional<QString> identifier) { (void)identifier; }

    // The reminder's due date; nullopt when it has none.
    static std::optional<ReferenceDate> dueDate(const Reminder& reminder) { return reminder.dueDate; }

signals:
    void remindersChanged();
    void connectionStateChanged();
    void isLoadingChanged();
    void listsChanged();
    void errorChanged();
    void selectedListIDChanged();
    void selectedReminderIDChanged();
    // A write that createReminder or setCompleted accepted has finished. `takenBack`: it
    // failed, its change is undone and `error` holds the reason.
    void reminderWriteFinished(const QString& identifier, bool takenBack);
};

} // namespace korvel
