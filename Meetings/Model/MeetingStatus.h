#pragma once
// Where a meeting stands in recording and processing.

#include "Core/Json.h"
#include "Core/RawEnum.h"

#include <QString>

#include <array>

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

// Raw values are the case names, e.g. "identifyingSpeakers".
template <>
struct RawValues<MeetingStatus> {
    static constexpr std::array cases{
        RawCase{MeetingStatus::recording, "recording"},
        RawCase{MeetingStatus::recorded, "recorded"},
        RawCase{MeetingStatus::interrupted, "interrupted"},
        RawCase{MeetingStatus::transcribing, "transcribing"},
        RawCase{MeetingStatus::identifyingSpeakers, "identifyingSpeakers"},
        RawCase{MeetingStatus::summarizing, "summarizing"},
        RawCase{MeetingStatus::ready, "ready"},
        RawCase{MeetingStatus::needsSpeakerModel, "needsSpeakerModel"},
        RawCase{MeetingStatus::failed, "failed"},
    };
};
// True for transcribing, identifyingSpeakers and summarizing.
bool isProcessing(MeetingStatus status);

Json toJson(MeetingStatus status);
// Throws JsonDecodeError for a non-string or a string that is no raw value.
MeetingStatus meetingStatusFromJson(const Json& value, const char* key = "status");

} // namespace korvel
