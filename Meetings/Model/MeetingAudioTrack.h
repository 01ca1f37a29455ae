#pragma once
// The two tracks of a meeting: the user's microphone and the audio of all other applications.

#include "Core/Json.h"

#include <QString>

#include <array>
#include <optional>

namespace korvel {

enum class MeetingAudioTrack { microphone, system };

inline constexpr std::array<MeetingAudioTrack, 2> kMeetingAudioTracks{MeetingAudioTrack::microphone,
                                                                      MeetingAudioTrack::system};

// "microphone" or "system".
QString rawValue(MeetingAudioTrack track);
std::optional<MeetingAudioTrack> meetingAudioTrackFromRawValue(const QString& raw);

Json toJson(MeetingAudioTrack track);
// Throws JsonDecodeError for anything but the two raw values.
MeetingAudioTrack meetingAudioTrackFromJson(const Json& value, const char* key = "track");

} // namespace korvel
