#include "Meetings/Model/MeetingAudioTrack.h"

namespace korvel {

Json toJson(MeetingAudioTrack track) { return rawValue(track); }

MeetingAudioTrack meetingAudioTrackFromJson(const Json& value, const char* key)
{
    // Compared as UTF-8: every transcript segment carries a track.
    if (value.is_string())
        if (auto track = enumFromRaw<MeetingAudioTrack>(value.get_ref<const std::string&>()))
            return *track;
    throw JsonDecodeError(key, "expected \"microphone\" or \"system\"");
}

} // namespace korvel
