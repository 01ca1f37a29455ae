#pragma once
// The reminder review sheet's state: the draft being edited, the time switch and picker, and
// the rail option. Saving goes through the meeting store; a successful save with the rail option
// shown and ticked posts "KorvelShowReminders" before the sheet is asked to close.

#include "Core/Clock.h"
#include "Meetings/Model/MeetingReminderLinks.h"
#include "Meetings/Store/MeetingActions.h"
#include "Modules/Reminders/ReminderListOptionsModel.h"
#include "Modules/Reminders/RemindersStore.h"

#include <QDateTime>
#include <QObject>

namespace korvel {

class MeetingReminderReviewModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(QString listID READ listID WRITE setListID NOTIFY changed)
    Q_PROPERTY(bool hasDueDate READ hasDueDate WRITE setHasDueDate NOTIFY changed)
    Q_PROPERTY(QDateTime dueDate READ dueDateTime WRITE setDueDateTime NOTIFY changed)
    Q_PROPERTY(bool showInKorvel READ showInKorvel WRITE setShowInKorvel NOTIFY changed)
    Q_PROPERTY(bool showsKorvelOption READ showsKorvelOption CONSTANT)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY changed)
    Q_PROPERTY(bool isConnecting READ isConnecting NOTIFY changed)
    // The lists a reminder can go to, changed row by row with the store's lists.
    Q_PROPERTY(korvel::ReminderListOptionsModel* writableLists READ writableListOptions CONSTANT)
    // The chosen list's title; empty while it is not among the writable lists.
    Q_PROPERTY(QString listTitle READ listTitle NOTIFY changed)
    Q_PROPERTY(QString destinationText READ destinationText NOTIFY changed)
    Q_PROPERTY(QString connectButtonText READ connectButtonText NOTIFY changed)
    Q_PROPERTY(QString railHint READ railHint NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY changed)
public:
    MeetingReminderReviewModel(MeetingActions& actions, RemindersStore& reminders, MeetingReminderDraft draft,
                               bool showsKorvelOption, const Clock& clock = SystemClock::shared(),
                               QObject* parent = nullptr);

    const MeetingReminderDraft& draft() const { return m_draft; }
    QString title() const { return m_draft.title; }
    void setTitle(const QString& title);
    QString listID() const { return m_draft.listID; }
    void setListID(const QString& listID);
    bool hasDueDate() const { return m_hasDueDate; }
    void setHasDueDate(bool on);
    ReferenceDate dueDate() const { return m_dueDate; }
    void setDueDate(ReferenceDate date);
    QDateTime dueDateTime() const;
    void setDueDateTime(const QDateTime& date);
    bool showInKorvel() const { return m_showInKorvel; }
    void setShowInKorvel(bool on);
    bool showsKorvelOption() const { return m_showsKorvelOption; }

    bool isConnected() const;
    bool isConnecting() const;
    ReminderListOptionsModel* writableListOptions() { return &m_writableLists; }
    QString listTitle() const { return m_writableLists.titleOf(m_draft.listID); }
    QString destinationText() const;
    QString connectButtonText() const;
    QString railHint() const;
    QString error() const;
    bool canAdd() const;

    // The sheet appeared: refreshes the reminders and keeps the list valid.
    Q_INVOKABLE void appeared();
    // "Add reminder"; true when saved (the sheet is then asked to close).
    Q_INVOKABLE bool save();
    // "Cancel": drops the store's draft and asks the sheet to close.
    Q_INVOKABLE void cancel();
    // The destination button: open settings while denied, else connect.
    Q_INVOKABLE void connectReminders();

signals:
    void changed();
    void closeRequested();

private:
    void chooseDefaultList();
    void writableListsMaybeChanged();
    QStringList writableIDs() const;

    MeetingActions& m_actions;
    RemindersStore& m_reminders;
    MeetingReminderDraft m_draft;
    bool m_showsKorvelOption;
    bool m_hasDueDate;
    ReferenceDate m_dueDate;
    bool m_showInKorvel = true;
    bool m_appeared = false;
    QStringList m_lastWritableIDs;
    ReminderListOptionsModel m_writableLists{this};
};

} // namespace korvel
