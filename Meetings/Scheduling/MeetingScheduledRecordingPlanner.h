#pragma once
// The rules of calendar-driven recording on the times they are given: which occurrence is
// due, blocked or missed, and when to look again. Remembers the occurrences whose start was
// tried so a failed start is not retried in a loop.

#include "Meetings/Recording/MeetingRecordingPreferences.h"
#include "Meetings/Scheduling/MeetingScheduledEvent.h"

#include <optional>
#include <vector>

namespace korvel {

struct MeetingScheduledRecordingDecision {
    std::optional<MeetingScheduledEvent> due;     // start this one now
    std::optional<MeetingScheduledEvent> blocked; // should record now but cannot start
    std::optional<MeetingScheduledEvent> missed;  // running and eligible, its start window passed
    ReferenceDate nextCheck;                      // plan again at the latest then

    bool operator==(const MeetingScheduledRecordingDecision&) const = default;
};

class MeetingScheduledRecordingPlanner {
public:
    static constexpr double kStartWindow = 300;
    static constexpr double kHorizon = 3600;
    static constexpr double kBlockedRetry = 15;

    // The end of the event's start window: start + 300 s, or its end when that is earlier.
    static ReferenceDate windowEnd(const MeetingScheduledEvent& event);
    // Its override when it has one, else automatic recording with a link or attendees.
    static bool isEligible(const MeetingScheduledEvent& event, const MeetingRecordingPreferences& preferences);

    // One planning pass; first forgets attempts more than 300 s past their start.
    MeetingScheduledRecordingDecision decide(const std::vector<MeetingScheduledEvent>& events, ReferenceDate now,
                                             const MeetingRecordingPreferences& preferences,
                                             const std::vector<MeetingEventContext>& recorded, bool canStart);
    // Remembers the event's occurrence as attempted, once.
    void markAttempted(const MeetingScheduledEvent& event);
    const std::vector<MeetingEventContext>& attempted() const { return m_attempted; }
    // Whether some remembered attempt is of the context's occurrence.
    bool wasAttempted(const MeetingEventContext& context) const;

    // The one identified event going on at `now` (or starting within `lead` seconds); when
    // several are, the one with a link or attendees if it alone has them; else nullopt.
    static std::optional<MeetingScheduledEvent> ongoingEvent(const std::vector<MeetingScheduledEvent>& events,
                                                             ReferenceDate now, double lead);

private:
    std::vector<MeetingEventContext> m_attempted; // oldest first
};

} // namespace korvel
