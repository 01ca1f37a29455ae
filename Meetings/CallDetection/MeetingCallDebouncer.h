#pragma once
// Turns a flickering "someone holds the microphone" into a steady call: a call begins once
// the microphone has been held for `activationDelay` and ends once it has been free for
// `releaseDelay`. A call whose application lets go while another listed one holds on
// moves to that one and keeps its start.

#include "Core/ReferenceDate.h"
#include "Meetings/CallDetection/MeetingCallApp.h"
#include "Meetings/CallDetection/MeetingDetectedCall.h"

#include <optional>
#include <vector>

namespace korvel {

struct MeetingCallDebouncer {
    double activationDelay = 3.0;
    double releaseDelay = 20.0;
    std::optional<MeetingDetectedCall> call;
    std::optional<ReferenceDate> heldSince;  // while no call is accepted
    std::optional<ReferenceDate> releasedAt; // while a call is accepted

    // Takes the current holders, ordered as MeetingCallApps::holders orders them. Returns
    // when the answer could next change without a new report, if it can.
    std::optional<ReferenceDate> update(const std::vector<MeetingCallApp>& holders, ReferenceDate now);
};

} // namespace korvel
