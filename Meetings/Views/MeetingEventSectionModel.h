#pragma once
// The model of a calendar event's meetings card (`MeetingEventSection`): the event's records
// from the store, the block the card shows, the record buttons, the brief before the first
// record, the expanded record and its rules, and the error line. The host hands in the
// event, the current calendar events, the recording preferences (none for an all-day event)
// and whether the event has a meeting link.

#include "Core/Clock.h"
#include "Meetings/Views/MeetingEventCardRules.h"
#include "Meetings/Views/MeetingLibrarySectionModel.h"

#include <QPointer>
#include <QVariant>

namespace korvel {

class MeetingRecordingPreferences;

class MeetingEventSectionModel : public MeetingStoreView {
    Q_OBJECT
    QML_ELEMENT
    // A MeetingEventContext.
    Q_PROPERTY(QVariant event READ eventContext WRITE setEvent NOTIFY inputsChanged)
    // A list of MeetingEventContext, in the calendar store's order.
    Q_PROPERTY(QVariant calendarEvents READ calendarEvents WRITE setCalendarEvents NOTIFY inputsChanged)
    // None for an all-day event.
    Q_PROPERTY(MeetingRecordingPreferences* recordingPreferences READ recordingPreferences WRITE setRecordingPreferences NOTIFY
                   inputsChanged)
    Q_MOC_INCLUDE("Meetings/Recording/MeetingRecordingPreferences.h")
    Q_PROPERTY(bool canJoinMeeting READ canJoinMeeting WRITE setCanJoinMeeting NOTIFY inputsChanged)
    Q_PROPERTY(bool hasRecordingChoice READ hasRecordingChoice NOTIFY inputsChanged)
    Q_PROPERTY(bool isDefaultEligible READ isDefaultEligible NOTIFY inputsChanged)

    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString introTitle READ introTitle CONSTANT)
    Q_PROPERTY(QString introText READ introText CONSTANT)
    // "recording", "introduction" or "records".
    Q_PROPERTY(QString block READ block NOTIFY changed)
    Q_PROPERTY(QString currentId READ currentId NOTIFY changed)
    // A MeetingBrief before the event's first record, else invalid.
    Q_PROPERTY(QVariant brief READ brief NOTIFY briefChanged)
    Q_PROPERTY(bool hasBrief READ hasBrief NOTIFY briefChanged)
    Q_PROPERTY(bool isStarting READ isStarting NOTIFY changed)
    Q_PROPERTY(bool canRecord READ canRecord NOTIFY changed)
    Q_PROPERTY(QString recordTitle READ recordTitle NOTIFY changed)
    Q_PROPERTY(QString compactRecordTitle READ compactRecordTitle NOTIFY changed)
    Q_PROPERTY(QString recordHint READ recordHint NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectionChanged)
    // The ids of the event's records in library order.
    Q_PROPERTY(QAbstractItemModel* rows READ rows CONSTANT)
public:
    explicit MeetingEventSectionModel(QObject* parent = nullptr);

    QVariant eventContext() const { return QVariant::fromValue(m_event); }
    void setEvent(const QVariant& event);
    QVariant calendarEvents() const { return QVariant::fromValue(m_calendarEvents); }
    void setCalendarEvents(const QVariant& events);
    MeetingRecordingPreferences* recordingPreferences() const { return m_preferences; }
    void setRecordingPreferences(MeetingRecordingPreferences* preferences);
    bool canJoinMeeting() const { return m_canJoinMeeting; }
    void setCanJoinMeeting(bool canJoin);
    // The clock the brief's "now" is read from; the system clock unless a test sets one.
    void setClock(const Clock& clock) { m_clock = &clock; }

    bool hasRecordingChoice() const { return m_preferences != nullptr; }
    bool isDefaultEligible() const { return meetingIsDefaultEligible(m_canJoinMeeting, m_event); }
    QString title() const;
    QString introTitle() const;
    QString introText() const;
    QString block() const;
    QString currentId() const;
    QVariant brief() const { return m_brief; }
    bool hasBrief() const { return m_brief.isValid(); }
    bool isStarting() const;
    bool canRecord() const;
    QString recordTitle() const { return meetingRecordButtonTitle(isStarting(), false); }
    QString compactRecordTitle() const { return meetingRecordButtonTitle(isStarting(), true); }
    QString recordHint() const;
    QString errorText() const;
    QString selectedId() const;
    QAbstractItemModel* rows() { return &m_rows; }

    // The card is on screen: later changes of the store move the selection.
    Q_INVOKABLE void appeared();
    // A row's open action.
    Q_INVOKABLE void open(const QString& meetingId);
    // Starts recording the card's event.
    Q_INVOKABLE void record();

signals:
    void inputsChanged();
    void selectionChanged();
    void briefChanged();

protected:
    void updateFromStore() override;

private:
    QList<QUuid> eventRecordIDs() const;
    std::optional<QUuid> current() const;
    void update();

    MeetingEventContext m_event;
    QList<MeetingEventContext> m_calendarEvents;
    QPointer<MeetingRecordingPreferences> m_preferences;
    bool m_canJoinMeeting = false;
    const Clock* m_clock = &SystemClock::shared();
    MeetingLibraryRows m_rows;
    MeetingEventSelection m_selection;
    QVariant m_brief; // kept while it is equal, so the brief's view is not rebuilt every second
};

} // namespace korvel
