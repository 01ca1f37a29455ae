#pragma once
// The two tracks of a meeting: the user's microphone and the audio of all other applications.

#include "Core/Json.h"
#include "Core/RawEnum.h"

#include <QString>

#include <array>

namespace korvel {

enum class MeetingAudioTrack { microphone, system };

template <>
struct RawValues<MeetingAudioTrack> {
    static constexpr std::array cases{RawCase{MeetingAudioTrack::microphone, "microphone"},
                                      RawCase{MeetingAudioTrack::system, "system"}};
};

Json toJson(MeetingAudioTrack track);
// Throws JsonDecodeError for anything but the two raw values.
MeetingAudioTrack meetingAudioTrackFromJson(const Json& value, const char* key = "track");

} // namespace korvel
