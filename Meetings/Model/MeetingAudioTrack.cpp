#include "Meetings/Model/MeetingAudioTrack.h"

namespace korvel {

QString rawValue(MeetingAudioTrack track)
{
    return track == MeetingAudioTrack::microphone ? QStringLiteral("microphone") : QStringLiteral("system");
}

std::optional<MeetingAudioTrack> meetingAudioTrackFromRawValue(const QString& raw)
{
    if (raw == QLatin1String("microphone"))
        return MeetingAudioTrack::microphone;
    if (raw == QLatin1String("system"))
        return MeetingAudioTrack::system;
    return std::nullopt;
}

Json toJson(MeetingAudioTrack track) { return toStdString(rawValue(track)); }

MeetingAudioTrack meetingAudioTrackFromJson(const Json& value, const char* key)
{
    // Compared as UTF-8: every transcript segment carries a track.
    if (value.is_string()) {
        const std::string& raw = value.get_ref<const std::string&>();
        if (raw == "microphone")
            return MeetingAudioTrack::microphone;
        if (raw == "system")
            return MeetingAudioTrack::system;
    }
    throw JsonDecodeError(key, "expected \"microphone\" or \"system\"");
}

} // namespace korvel
