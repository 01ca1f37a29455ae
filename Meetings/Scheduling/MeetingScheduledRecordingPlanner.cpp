/*
 * Decides from a list of events and a given time what scheduled recording should do next. decide
 * sorts the events by start, passes over those that are ineligible, recorded or already attempted,
 * and sorts the rest into due, blocked, missed or still to come. It does not note a due event as
 * attempted itself: until markAttempted is called, the next pass can return the same event again.
 * ongoingEvent is separate and uses neither the preferences nor the attempts.
 */
#include "Meetings/Scheduling/MeetingScheduledRecordingPlanner.h"

#include <algorithm>

namespace korvel {

namespace {

bool anyMatches(const std::vector<MeetingEventContext>& contexts, const MeetingEventContext& context)
{
    return std::any_of(contexts.begin(), contexts.end(),
                       [&](const MeetingEventContext& other) { return other.matches(context); });
}

} // namespace

ReferenceDate MeetingScheduledRecordingPlanner::windowEnd(const MeetingScheduledEvent& event)
{
    return std::min(event.startsAt.addingSeconds(kStartWindow), event.endsAt);
}

bool MeetingScheduledRecordingPlanner::isEligible(const MeetingScheduledEvent& event,
                                                  const MeetingRecordingPreferences& preferences)
{
    // An override wins both ways: true records an event without link or attendees even when
    // automatic recording is off, and false keeps out one that would qualify.
    if (const std::optional<bool> chosen = preferences.override(event.context))
        return *chosen;
    return preferences.automaticallyRecordMeetings() && (event.hasConferenceLink || event.hasAttendees);
}

MeetingScheduledRecordingDecision
MeetingScheduledRecordingPlanner::decide(const std::vector<MeetingScheduledEvent>& events, ReferenceDate now,
                                         const MeetingRecordingPreferences& preferences,
                                         const std::vector<MeetingEventContext>& recorded, bool canStart)
{
    std::erase_if(m_attempted, [now](const MeetingEventContext& context) {
        return !context.occurrenceStart || context.occurrenceStart->addingSeconds(kStartWindow) < now;
    });

    MeetingScheduledRecordingDecision decision;
    decision.nextCheck = now.addingSeconds(kHorizon);

    std::vector<const MeetingScheduledEvent*> ordered;
    ordered.reserve(events.size());
    for (const MeetingScheduledEvent& event : events)
        ordered.push_back(&event);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto* a, const auto* b) { return a->startsAt < b->startsAt; });

    for (const MeetingScheduledEvent* event : ordered) {
        if (!event->hasIdentity() || !(event->endsAt > now) || !isEligible(*event, preferences)
            || anyMatches(recorded, event->context) || anyMatches(m_attempted, event->context))
            continue;
        // A future event only brings the next check forward to its start; one starting exactly now
        // goes on to the window test.
        if (event->startsAt > now) {
            decision.nextCheck = std::min(decision.nextCheck, event->startsAt);
            continue;
        }
        const ReferenceDate end = windowEnd(*event);
        if (now >= end) {
            // Overwritten by each later match, so the missed event with the latest start is
            // reported, whereas due and blocked keep the earliest.
            decision.missed = *event;
        } else if (canStart && !decision.due) {
            decision.due = *event;
        } else if (!decision.blocked) {
            // Also reached with canStart true once another event is due: of two events in their
            // windows, the first is due and the second blocked.
            decision.blocked = *event;
            // The window's end can come before the retry. For a long event started at 900, with
            // now at 1190, the check is at 1200 rather than 1205, just when the event turns
            // missed.
            decision.nextCheck = std::min({decision.nextCheck, now.addingSeconds(kBlockedRetry), end});
        }
    }
    return decision;
}

void MeetingScheduledRecordingPlanner::markAttempted(const MeetingScheduledEvent& event)
{
    if (!wasAttempted(event.context))
        m_attempted.push_back(event.context);
}

bool MeetingScheduledRecordingPlanner::wasAttempted(const MeetingEventContext& context) const
{
    return anyMatches(m_attempted, context);
}

std::optional<MeetingScheduledEvent>
MeetingScheduledRecordingPlanner::ongoingEvent(const std::vector<MeetingScheduledEvent>& events, ReferenceDate now,
                                               double lead)
{
    std::vector<const MeetingScheduledEvent*> candidates;
    for (const MeetingScheduledEvent& event : events) {
        if (event.hasIdentity() && event.startsAt <= now.addingSeconds(lead) && event.endsAt > now)
            candidates.push_back(&event);
    }
    // A single candidate is taken even without link or attendees; these only decide between
    // several.
    if (candidates.size() == 1)
        return *candidates.front();
    const MeetingScheduledEvent* only = nullptr;
    for (const MeetingScheduledEvent* event : candidates) {
        if (!event->hasConferenceLink && !event->hasAttendees)
            continue;
        // A second event with a link or attendees makes the choice ambiguous, so none is returned.
        if (only)
            return std::nullopt;
        only = event;
    }
    return only ? std::optional(*only) : std::nullopt;
}

} // namespace korvel
