#pragma once
// A call detected in another application, which the meeting store may offer to record.

#include "Core/ReferenceDate.h"

#include <QString>

namespace korvel {

struct MeetingDetectedCall {
    // Display name of the application that holds the call.
    QString appName;
    QString bundleIdentifier;
    // When the call was first detected; an offer is identified by this alone.
    ReferenceDate startedAt;

    bool operator==(const MeetingDetectedCall&) const = default;
};

} // namespace korvel
