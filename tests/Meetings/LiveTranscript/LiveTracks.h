#pragma once
// Short names for the two tracks, for tables of live lines.

#include "Meetings/Model/MeetingAudioTrack.h"

namespace korvel::test {

inline constexpr auto mic = MeetingAudioTrack::microphone;
inline constexpr auto sys = MeetingAudioTrack::system;

} // namespace korvel::test
