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
    if (value.is_string())
        if (auto track = meetingAudioTrackFromRawValue(toQString(value.get<std::string>())))
            return *track;
    throw JsonDecodeError(key, "expected \"microphone\" or \"system\"");
}

} // namespace korvel
