#pragma once
// The action-item checklist of the store's meeting with `meetingId` (`MeetingActionItemsModel`):
// the heading's progress, the listed rows with their texts, chips and reminder status, the
// show/hide button, and the row operations, which all go through the meeting store. The rows
// follow the linked reminders' states of the store's reminders store.

#include "Meetings/Views/MeetingStoreView.h"
#include "Modules/Reminders/LinkedReminders.h"

#include <QPointer>
#include <QVariantList>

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
    // Each {id, text, isCompleted, isDismissed, checkboxLabel, owner, ownerDot ("secondary" or
    // "speaker"; empty without an owner chip), ownerColor, dueText (empty: no chip), segmentIDs,
    // reminderText (empty on a dismissed row), reminderOffersAdd, reminderSymbol, reminderHelp,
    // dismissHelp, dismissLabel,
    // dismissMenuText}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool isDeleting READ isDeleting NOTIFY changed)
    // The detail view's `MeetingDetailServices`, whose clipboard "Copy action" writes to.
    Q_PROPERTY(QObject* services READ servicesObject WRITE setServices NOTIFY servicesChanged)
public:
    explicit MeetingActionItemsModel(QObject* parent = nullptr);

    bool showsDismissed() const { return m_showsDismissed; }
    void setShowsDismissed(bool shows);
    QString progressText() const;
    QString dismissedToggleText() const;
    QVariantList rows() const;
    bool isDeleting() const;

    Q_INVOKABLE void toggle(const QString& actionID);
    // Dismisses the item, or restores it when it is dismissed.
    Q_INVOKABLE void toggleDismissed(const QString& actionID);
    Q_INVOKABLE void addReminder(const QString& actionID);
    // Replaces the clipboard's content with the item's text as plain text.
    Q_INVOKABLE void copy(const QString& actionID);

    QObject* servicesObject() const;
    void setServices(QObject* services);
    // Where "Copy action" writes instead of the services' clipboard.
    void setClipboardWriter(ClipboardWriter* writer) { m_writer = writer; }

signals:
    void servicesChanged();

protected:
    void updateFromStore() override;

private:
    const MeetingActionItem* item(const QString& actionID) const;

    bool m_showsDismissed = false;
    ClipboardWriter* m_writer = nullptr;
    QPointer<MeetingDetailServices> m_services;
    QPointer<LinkedReminders> m_reminders;
    QMetaObject::Connection m_remindersConnection;
};

} // namespace korvel
