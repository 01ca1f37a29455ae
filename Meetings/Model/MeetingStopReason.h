#pragma once
// Why a recording stopped by itself.

#include "Core/Json.h"

#include <QString>

namespace korvel {

struct MeetingStopReason {
    enum class Kind { callEnded, silence, scheduledEnd };

    Kind kind = Kind::silence;
    QString appName; // the call application, for callEnded only

    static MeetingStopReason callEnded(const QString& appName) { return {Kind::callEnded, appName}; }
    static MeetingStopReason silence() { return {Kind::silence, {}}; }
    static MeetingStopReason scheduledEnd() { return {Kind::scheduledEnd, {}}; }

    // The user-facing sentence for the automatic stop, in the current language.
    QString message() const;

    bool operator==(const MeetingStopReason&) const = default;
};

// {"callEnded":{"appName":"Zoom"}}, {"silence":{}} or {"scheduledEnd":{}}.
Json toJson(const MeetingStopReason& reason);
// Throws JsonDecodeError unless the object holds exactly one known case key whose value
// is an object ("callEnded" also needs the string "appName"); other keys are ignored.
MeetingStopReason meetingStopReasonFromJson(const Json& value);

} // namespace korvel
