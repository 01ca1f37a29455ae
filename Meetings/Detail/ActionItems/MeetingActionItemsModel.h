#pragma once
// The action-item checklist of the store's meeting with `meetingId` (`MeetingActionItemsModel`):
// the heading's progress, the listed rows with their texts, chips and reminder status, the
// show/hide button, and the row operations, which all go through the meeting store. The rows
// follow the linked reminders' states of the store's reminders store.

#include "Meetings/Detail/ActionItems/MeetingActionRowsModel.h"
#include "Meetings/Views/MeetingStoreView.h"
#include "Modules/Reminders/LinkedReminders.h"

#include <QPointer>

namespace korvel {

class ClipboardWriter;
class MeetingDetailServices;

class MeetingActionItemsModel : public MeetingRecordView {
    Q_OBJECT
    QML_ELEMENT
    // The detail view's `showsDismissedActions`.
    Q_PROPERTY(bool showsDismissed READ showsDismissed WRITE setShowsDismissed NOTIFY changed)
    // Empty when every item is dismissed.
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    // Empty when no item is dismissed.
    Q_PROPERTY(QString dismissedToggleText READ dismissedToggleText NOTIFY changed)
    // The listed items, refreshed row by row whenever the model changes.
    Q_PROPERTY(korvel::MeetingActionRowsModel* rows READ rows CONSTANT)
    Q_PROPERTY(bool isDeleting READ isDeleting NOTIFY changed)
    // The detail view's `MeetingDetailServices`, whose clipboard "Copy action" writes to.
    Q_PROPERTY(MeetingDetailServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_MOC_INCLUDE("Meetings/Detail/Common/MeetingDetailServices.h")
public:
    explicit MeetingActionItemsModel(QObject* parent = nullptr);

    bool showsDismissed() const { return m_showsDismissed; }
    void setShowsDismissed(bool shows);
    QString progressText() const;
    QString dismissedToggleText() const;
    MeetingActionRowsModel* rows() { return &m_rows; }
    bool isDeleting() const;

    Q_INVOKABLE void toggle(const QString& actionID);
    // Dismisses the item, or restores it when it is dismissed.
    Q_INVOKABLE void toggleDismissed(const QString& actionID);
    Q_INVOKABLE void addReminder(const QString& actionID);
    // Replaces the clipboard's content with the item's text as plain text.
    Q_INVOKABLE void copy(const QString& actionID);

    MeetingDetailServices* services() const;
    void setServices(MeetingDetailServices* services);
    // Where "Copy action" writes instead of the services' clipboard.
    void setClipboardWriter(ClipboardWriter* writer) { m_writer = writer; }

signals:
    void servicesChanged();

protected:
    void updateFromStore() override;

private:
    const MeetingActionItem* item(const QString& actionID) const;
    void refreshRows();

    MeetingActionRowsModel m_rows{this};
    bool m_showsDismissed = false;
    ClipboardWriter* m_writer = nullptr;
    QPointer<MeetingDetailServices> m_services;
    QPointer<LinkedReminders> m_reminders;
    QMetaObject::Connection m_remindersConnection;
};

} // namespace korvel
