#pragma once
// Where a meeting stands in recording and processing.

#include "Core/Json.h"

#include <QString>

#include <array>
#include <optional>

namespace korvel {

enum class MeetingStatus {
    recording,
    recorded,
    interrupted,
    transcribing,
    identifyingSpeakers,
    summarizing,
    ready,
    needsSpeakerModel,
    failed,
};

inline constexpr std::array<MeetingStatus, 9> kMeetingStatuses{
    MeetingStatus::recording,    MeetingStatus::recorded,           MeetingStatus::interrupted,
    MeetingStatus::transcribing, MeetingStatus::identifyingSpeakers, MeetingStatus::summarizing,
    MeetingStatus::ready,        MeetingStatus::needsSpeakerModel,  MeetingStatus::failed,
};

// The case name, e.g. "identifyingSpeakers".
QString rawValue(MeetingStatus status);
std::optional<MeetingStatus> meetingStatusFromRawValue(const QString& raw);
// True for transcribing, identifyingSpeakers and summarizing.
bool isProcessing(MeetingStatus status);

Json toJson(MeetingStatus status);
// Throws JsonDecodeError for a non-string or a string that is no raw value.
MeetingStatus meetingStatusFromJson(const Json& value, const char* key = "status");

} // namespace korvel
