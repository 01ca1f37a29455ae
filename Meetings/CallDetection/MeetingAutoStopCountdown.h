#pragma once
// A pending automatic stop of the running meeting recording.

#include "Core/ReferenceDate.h"
#include "Meetings/Model/MeetingStopReason.h"

#include <QString>

#include <optional>

namespace korvel {

struct MeetingAutoStopCountdown {
    MeetingStopReason reason;
    ReferenceDate startedAt;
    // When the recording stops on its own unless the user keeps it.
    ReferenceDate deadline;
    // Seconds of the recording to cut off at the end, when any.
    std::optional<double> cutoff;

    // The sentence the notice shows while the countdown runs, in the current language.
    QString message() const;

    bool operator==(const MeetingAutoStopCountdown&) const = default;
};

} // namespace korvel
