#pragma once
// The agenda's meeting hooks: the meetings card under an open event, joining an event's
// meeting link, the meeting search, and the brief hint under the featured event. Only the
// model sees both the calendar and the meeting stores, so it supplies them.

#include "Core/Clock.h"
#include "Meetings/Brief/MeetingBrief.h"
#include "Meetings/Model/MeetingEventContext.h"
#include "Platform/Calendar/CalendarEvent.h"
#include "Platform/LinkOpener/LinkOpener.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace korvel {

class CalendarStore;
class DockActivity;
class MeetingRecordingPreferences;
class MeetingStore;

// The inputs of the meetings card of one event.
struct AgendaMeetingContent {
    MeetingEventContext event;
    QList<MeetingEventContext> calendarEvents; // the calendar's current events, in its order
    MeetingRecordingPreferences* recordingPreferences = nullptr; // none for an all-day event
    bool canJoinMeeting = false;
};

AgendaMeetingContent agendaMeetingContent(const CalendarEvent& event, const std::vector<CalendarEvent>& calendarEvents,
                                          MeetingRecordingPreferences& preferences, bool canJoinMeeting);
// The brief of the event's series before it, for a timed event; nullopt for an all-day one.
std::optional<MeetingBrief> agendaFeaturedBrief(const CalendarEvent& event, const QList<MeetingRecord>& records,
                                                ReferenceDate now);

class KorvelAgendaHooks final : public QObject {
    Q_OBJECT
    // Changes whenever the calendar's events or the meeting records change.
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    // The link joined or opened last, when it did not open: `link`, the `message` that says so
    // and, when no application opens it, the `address` to copy. Empty while none failed.
    Q_PROPERTY(QVariantMap linkNotice READ linkNotice NOTIFY linkNoticeChanged)
public:
    // `activity` is handed to the card's recording strip; it may be null. Event links leave
    // through `links`.
    KorvelAgendaHooks(CalendarStore& calendar, MeetingStore& meetings, MeetingRecordingPreferences& preferences,
                      DockActivity* activity, LinkOpener& links, const Clock& clock, QObject* parent = nullptr);

    int revision() const { return m_revision; }
    QVariantMap linkNotice() const { return m_linkNotice; }

    // The card's inputs for the calendar event with this identity: store, event,
    // calendarEvents, recordingPreferences (null for an all-day event), canJoinMeeting and
    // activity. Empty when the calendar holds no such event.
    Q_INVOKABLE QVariantMap meetingContent(const QString& identity, bool canJoinMeeting) const;
    // A MeetingBrief for the featured event with this identity, else invalid.
    Q_INVOKABLE QVariant featuredBrief(const QString& identity) const;
    // Joins the meeting link through the meeting store; the event is not used.
    Q_INVOKABLE void join(const QString& identity, const QUrl& url);
    // Opens an event's link, as a link from outside; false when it is refused or fails.
    Q_INVOKABLE bool openLink(const QUrl& url);
    // Both above clear the link notice, and set it once the link is known not to open.
    // Asks for the meeting search window.
    Q_INVOKABLE void searchMeetings();

signals:
    void changed();
    void linkNoticeChanged();

private:
    std::optional<CalendarEvent> findEvent(const QString& identity) const;
    void bump();
    // `sentence` says that the link did not open; for want of an application an explanation
    // and the address follow.
    void showUnopened(const QUrl& url, const QString& sentence, LinkFailure failure);
    void setLinkNotice(QVariantMap notice);

    QPointer<CalendarStore> m_calendar;
    MeetingStore& m_meetings;
    MeetingRecordingPreferences& m_preferences;
    QPointer<DockActivity> m_activity;
    LinkOpener& m_links;
    const Clock& m_clock;
    int m_revision = 0;
    QVariantMap m_linkNotice;
};

} // namespace korvel
