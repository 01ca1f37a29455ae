#pragma once
// What a meeting's action items use of the reminders made from them: the state of each
// linked reminder, followed by identifier.

#include <QObject>
#include <QString>

#include <map>
#include <set>

namespace korvel {

class LinkedReminders : public QObject {
    Q_OBJECT
public:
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

    // The state of every followed reminder; announced by linkedReminderStatesChanged().
    virtual const LinkedReminderStates& linkedReminderStates() const
    {
        static const LinkedReminderStates none;
        return none;
    }
    // Follows the states of these reminders from now on; empty identifiers are dropped.
    virtual void observeLinkedReminderIDs(const std::set<QString>& identifiers) { (void)identifiers; }

signals:
    void linkedReminderStatesChanged();
};

} // namespace korvel
