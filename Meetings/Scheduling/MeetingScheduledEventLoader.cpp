/*
 * Reads calendar events in a window around a moment and turns those still worth planning into
 * scheduled events. CalendarScheduledEventLoader first applies the settings to its source on the
 * calling thread, then runs loadScheduledEvents on its serial worker and hands the list to the
 * completion. The filter drops events before their context is built, and the link search covers
 * the event's URL, location and notes.
 */
#include "Meetings/Scheduling/MeetingScheduledEventLoader.h"

#include "Meetings/Scheduling/MeetingCalendarContext.h"
#include "Platform/Calendar/MeetingLinks.h"

#include <algorithm>

namespace korvel {

namespace {

constexpr double kLookBehind = 300;
constexpr double kLookAhead = 86400;

bool declinedByUser(const CalendarEvent& event)
{
    return std::any_of(event.attendees.begin(), event.attendees.end(), [](const CalendarParticipant& participant) {
        return participant.isCurrentUser && participant.status == ParticipantStatus::declined;
    });
}

bool hasConferenceLink(const CalendarEvent& event)
{
    if (event.url && isConferenceLink(QUrl(*event.url)))
        return true;
    for (const std::optional<QString>* text : {&event.location, &event.notes}) {
        if (!*text)
            continue;
        for (const QUrl& link : findLinks(**text)) {
            if (isConferenceLink(link))
                return true;
        }
    }
    return false;
}

} // namespace

bool isConferenceLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    if (host.isEmpty() || !url.userName().isEmpty() || !url.password().isEmpty())
        return false;
    for (const char* meetingHost : kMeetingHosts) {
        const QLatin1String name(meetingHost);
        // The added dot keeps the match on whole labels: for an entry x.y, the host a.x.y matches
        // but ax.y does not.
        if (host == name || host.endsWith(u'.' + name))
            return true;
    }
    return false;
}

std::vector<MeetingScheduledEvent> loadScheduledEvents(CalendarSource& source, ReferenceDate now,
                                                       const QTimeZone& zone, const CancellationToken& cancel)
{
    std::vector<MeetingScheduledEvent> out;
    if (cancel.isCancelled() || source.access() != CalendarAccess::fullAccess)
        return out;
    const std::vector<CalendarEvent> events =
        source.events(now.addingSeconds(-kLookBehind), now.addingSeconds(kLookAhead), zone);
    // Cancellation is checked between events, so a cancelled load returns the events accepted up
    // to then.
    for (const CalendarEvent& event : events) {
        if (cancel.isCancelled())
            break;
        // An event that ends exactly at the given moment counts as over.
        if (event.isAllDay || event.isCancelled || !(event.end > now) || declinedByUser(event))
            continue;
        out.push_back(MeetingScheduledEvent{meetingEventContext(event), event.start, event.end,
                                            hasConferenceLink(event), !event.attendees.empty()});
    }
    return out;
}

CalendarScheduledEventLoader::CalendarScheduledEventLoader(std::unique_ptr<CalendarSource> source,
                                                           std::unique_ptr<CalendarFolderWatch> watch,
                                                           std::function<void(CalendarSource&)> configure,
                                                           QTimeZone zone)
    : m_source(std::move(source)), m_configure(std::move(configure)), m_zone(std::move(zone)), m_watch(std::move(watch))
{
}

void CalendarScheduledEventLoader::loadEvents(ReferenceDate now, CancellationToken cancel, QObject* context,
                                              Completion completion)
{
    if (m_configure)
        m_configure(*m_source);
    // The job holds its own reference to the source and copies of the zone and token, so it uses
    // no member of the loader while it runs.
    m_worker.run([source = m_source, zone = m_zone, now,
                  cancel] { return loadScheduledEvents(*source, now, zone, cancel); },
                 context, [completion = std::move(completion)](Outcome<std::vector<MeetingScheduledEvent>> outcome) {
                     // A failed load arrives as an empty list, so the receiver cannot tell it from
                     // a calendar without events.
                     completion(outcome.ok() ? std::move(outcome.get()) : std::vector<MeetingScheduledEvent>{});
                 });
}

bool CalendarScheduledEventLoader::hasFullAccess() const
{
    // Applied here as well, so that the answer fits the current settings even before a first load.
    if (m_configure)
        m_configure(*m_source);
    return m_source->access() == CalendarAccess::fullAccess;
}

} // namespace korvel
