/*
 * Tells which statuses mean work in progress and converts a status to and from its raw string in
 * JSON.
 */
#include "Meetings/Model/MeetingStatus.h"

namespace korvel {

bool isProcessing(MeetingStatus status)
{
    return status == MeetingStatus::transcribing || status == MeetingStatus::identifyingSpeakers
           || status == MeetingStatus::summarizing;
}

Json toJson(MeetingStatus status) { return rawValue(status); }

MeetingStatus meetingStatusFromJson(const Json& value, const char* key)
{
    // Must come first, because the line below reads the value as a string without checking.
    if (!value.is_string())
        throw JsonDecodeError(key, "expected a string");
    if (auto status = enumFromRaw<MeetingStatus>(value.get_ref<const std::string&>()))
        return *status;
    throw JsonDecodeError(key, "\"" + value.get<std::string>() + "\" is not a meeting status");
}

} // namespace korvel
