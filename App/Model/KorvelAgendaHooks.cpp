/*
 * Gives the agenda views the meeting side of a calendar event and carries out their link actions.
 * Views name an event by its identity string, which is looked up in the calendar store on each
 * call, so an answer is a snapshot. Changes in the calendar or the meeting list raise the revision
 * and emit changed, the cue to ask again. Joining and link opening share one notice, cleared at
 * the start of an attempt and filled if it fails.
 */
#include "App/Model/KorvelAgendaHooks.h"

#include "Core/NotificationCenter.h"
#include "Meetings/Model/MeetingNotifications.h"
#include "Meetings/Recording/MeetingRecordingPreferences.h"
#include "Meetings/Scheduling/MeetingCalendarContext.h"
#include "Meetings/Store/MeetingStore.h"
#include "Modules/Calendar/CalendarEventPresentation.h"
#include "Modules/Calendar/CalendarStore.h"
#include "Platform/LinkOpener/LinkOpener.h"
#include "App/Rail/Activity/DockActivity.h"

#include <QQmlEngine>

namespace korvel {

AgendaMeetingContent agendaMeetingContent(const CalendarEvent& event, const std::vector<CalendarEvent>& calendarEvents,
                                          MeetingRecordingPreferences& preferences, bool canJoinMeeting)
{
    AgendaMeetingContent content;
    content.event = meetingEventContext(event);
    for (const CalendarEvent& listed : calendarEvents)
        content.calendarEvents.append(meetingEventContext(listed));
    // All-day events carry no recording preferences; the null pointer tells the view so.
    content.recordingPreferences = event.isAllDay ? nullptr : &preferences;
    content.canJoinMeeting = canJoinMeeting;
    return content;
}

// An all-day event never gets a brief; for others, MeetingBrief::make decides from the records and
// the given time whether there is one.
std::optional<MeetingBrief> agendaFeaturedBrief(const CalendarEvent& event, const QList<MeetingRecord>& records,
                                                ReferenceDate now)
{
    if (event.isAllDay)
        return std::nullopt;
    return MeetingBrief::make(meetingEventContext(event), records, now);
}

KorvelAgendaHooks::KorvelAgendaHooks(CalendarStore& calendar, MeetingStore& meetings,
                                     MeetingRecordingPreferences& preferences, DockActivity* activity,
                                     LinkOpener& links, const Clock& clock, QObject* parent)
    : QObject(parent), m_calendar(&calendar), m_meetings(meetings),
      m_preferences(preferences), m_activity(activity), m_links(links), m_clock(clock)
{
    // The model owns these; handed to views they must not become the script engine's.
    for (QObject* owned : {static_cast<QObject*>(&meetings), static_cast<QObject*>(&preferences),
                           static_cast<QObject*>(activity)}) {
        // The activity may be null. Without explicit C++ ownership, the QML engine could take over
        // an object without a parent and delete it during garbage collection.
        if (owned)
            QQmlEngine::setObjectOwnership(owned, QQmlEngine::CppOwnership);
    }
    if (m_calendar)
        connect(m_calendar, &CalendarStore::eventsChanged, this, &KorvelAgendaHooks::bump);
    connect(&m_meetings.list(), &MeetingList::recordsChanged, this, &KorvelAgendaHooks::bump);
}

void KorvelAgendaHooks::bump()
{
    // Raised before the signal, so a handler that reads the revision already sees the new number.
    ++m_revision;
    emit changed();
}

// Returns a copy of the first match, which stays valid if the store's list changes afterwards. An
// unknown identity or a calendar that is gone gives an empty result.
std::optional<CalendarEvent> KorvelAgendaHooks::findEvent(const QString& identity) const
{
    if (!m_calendar)
        return std::nullopt;
    for (const CalendarEvent& candidate : m_calendar->events()) {
        if (eventIdentity(candidate) == identity)
            return candidate;
    }
    return std::nullopt;
}

QVariantMap KorvelAgendaHooks::meetingContent(const QString& identity, bool canJoinMeeting) const
{
    const auto found = findEvent(identity);
    if (!found)
        return {};
    // The calendar needs no second null check: findEvent only succeeds while it exists. The list
    // passed on is the whole calendar, including the event itself.
    const AgendaMeetingContent content = agendaMeetingContent(*found, m_calendar->events(), m_preferences, canJoinMeeting);
    // Objects travel as QObject pointers, so the map does not own them; an event that was not
    // found gives an empty map instead of one with null entries.
    return {{QStringLiteral("store"), QVariant::fromValue<QObject*>(&m_meetings)},
            {QStringLiteral("event"), QVariant::fromValue(content.event)},
            {QStringLiteral("calendarEvents"), QVariant::fromValue(content.calendarEvents)},
            {QStringLiteral("recordingPreferences"), QVariant::fromValue<QObject*>(content.recordingPreferences)},
            {QStringLiteral("canJoinMeeting"), content.canJoinMeeting},
            {QStringLiteral("activity"), QVariant::fromValue<QObject*>(m_activity.data())}};
}

QVariant KorvelAgendaHooks::featuredBrief(const QString& identity) const
{
    const auto found = findEvent(identity);
    if (!found)
        return {};
    if (auto brief = agendaFeaturedBrief(*found, m_meetings.list().records(), m_clock.now()))
        return QVariant::fromValue(*brief);
    return {};
}

void KorvelAgendaHooks::join(const QString& identity, const QUrl& url)
{
    Q_UNUSED(identity)
    setLinkNotice({});
    // The failure may be reported after this object is destroyed, so the callback holds a guarded
    // pointer and does nothing once it is null.
    const QPointer<KorvelAgendaHooks> self(this);
    m_meetings.recording().join(url, [self, url](LinkFailure failure) {
        // The sentence is read when the failure arrives, since the recording model's error belongs
        // to this attempt only by then.
        if (self)
            self->showUnopened(url, self->m_meetings.recording().errorMessage().value_or(QString()), failure);
    });
}

bool KorvelAgendaHooks::openLink(const QUrl& url)
{
    // Cleared before opening, so a failure reported during the call is not wiped out afterwards.
    setLinkNotice({});
    const QPointer<KorvelAgendaHooks> self(this);
    return m_links.open(url, LinkOrigin::outside, [self, url](LinkFailure failure) {
        if (self)
            self->showUnopened(url, tr("The link couldn’t be opened."), failure);
    });
}

void KorvelAgendaHooks::showUnopened(const QUrl& url, const QString& sentence, LinkFailure failure)
{
    const bool noApplication = failure == LinkFailure::noApplication;
    QString message = sentence;
    if (noApplication)
        message += QLatin1Char(' ') + tr("No app on this computer opens it. Copy the address to open it elsewhere.");
    // The link is given for every failure, but the address to copy only when no application
    // handles it; otherwise it stays empty.
    setLinkNotice({{QStringLiteral("link"), url.toString(QUrl::FullyEncoded)},
                   {QStringLiteral("message"), message},
                   {QStringLiteral("address"), noApplication ? url.toString(QUrl::FullyEncoded) : QString()}});
}

void KorvelAgendaHooks::setLinkNotice(QVariantMap notice)
{
    // Equal notices emit nothing, so clearing an empty one is silent. A repeated failure still
    // signals twice, because the attempt clears the old notice first.
    if (m_linkNotice == notice)
        return;
    m_linkNotice = std::move(notice);
    emit linkNoticeChanged();
}

// Only posts the request to the shared notification centre; opening the search is left to whoever
// observes it.
void KorvelAgendaHooks::searchMeetings() { NotificationCenter::shared().post(kSearchMeetingsNotification); }

} // namespace korvel

#include "moc_KorvelAgendaHooks.cpp"
