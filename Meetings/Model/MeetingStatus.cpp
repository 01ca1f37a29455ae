#include "Meetings/Model/MeetingStatus.h"

namespace korvel {

QString rawValue(MeetingStatus status)
{
    switch (status) {
    case MeetingStatus::recording: return QStringLiteral("recording");
    case MeetingStatus::recorded: return QStringLiteral("recorded");
    case MeetingStatus::interrupted: return QStringLiteral("interrupted");
    case MeetingStatus::transcribing: return QStringLiteral("transcribing");
    case MeetingStatus::identifyingSpeakers: return QStringLiteral("identifyingSpeakers");
    case MeetingStatus::summarizing: return QStringLiteral("summarizing");
    case MeetingStatus::ready: return QStringLiteral("ready");
    case MeetingStatus::needsSpeakerModel: return QStringLiteral("needsSpeakerModel");
    case MeetingStatus::failed: return QStringLiteral("failed");
    }
    return {};
}

std::optional<MeetingStatus> meetingStatusFromRawValue(const QString& raw)
{
    for (MeetingStatus status : kMeetingStatuses)
        if (rawValue(status) == raw)
            return status;
    return std::nullopt;
}

bool isProcessing(MeetingStatus status)
{
    return status == MeetingStatus::transcribing || status == MeetingStatus::identifyingSpeakers
           || status == MeetingStatus::summarizing;
}

Json toJson(MeetingStatus status) { return toStdString(rawValue(status)); }

MeetingStatus meetingStatusFromJson(const Json& value, const char* key)
{
    if (!value.is_string())
        throw JsonDecodeError(key, "expected a string");
    if (auto status = meetingStatusFromRawValue(toQString(value.get_ref<const std::string&>())))
        return *status;
    throw JsonDecodeError(key, "\"" + value.get<std::string>() + "\" is not a meeting status");
}

} // namespace korvel
