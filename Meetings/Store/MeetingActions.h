#pragma once
// The action items of saved meetings as the views use them: completion, dismissal, and the
// reminders made from them.

#include "Meetings/Model/MeetingReminderLinks.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

namespace korvel {

class RemindersStore;

class MeetingActions : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Flips the action item's completion, first in its linked reminder.
    virtual void toggleActionItem(const QUuid& meetingID, const QString& actionID) = 0;
    // Dismisses or restores the action item.
    virtual void setActionDismissed(const QUuid& meetingID, const QString& actionID, bool dismissed) = 0;

    // The reminders store linked reminders live in; null when there is none.
    virtual RemindersStore* reminders() const = 0;
    // The reminder being reviewed; the reminder window shows it while it is set.
    virtual const std::optional<MeetingReminderDraft>& reminderDraft() const = 0;
    // Prepares a draft for the action item and publishes it as reminderDraft().
    virtual void addReminder(const QUuid& meetingID, const QString& actionID) = 0;
    // Creates the reminder and links it to its action item; true when the reminders store took
    // it. Should its file then fail to be written, the link goes and the draft comes back.
    virtual bool saveReminder(const MeetingReminderDraft& draft) = 0;
    // Drops the draft; the reminder window calls it when it closes.
    virtual void clearReminderDraft() = 0;
    // The action item a reminder was made from.
    virtual std::optional<MeetingActionReminderLink> linkedAction(const QString& reminderID) const = 0;

signals:
    void reminderDraftChanged();
};

} // namespace korvel
