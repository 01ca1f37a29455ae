/*
 * Converts speakers and bookmarks to JSON objects and back, one element at a time, for the lists
 * of a meeting record.
 */
#include "Core/Json.h"
#include "Core/Uuid.h"
#include "Meetings/Model/MeetingBookmark.h"
#include "Meetings/Model/MeetingSpeaker.h"

namespace korvel {

Json toJson(const MeetingSpeaker& speaker)
{
    return Json{{"id", toStdString(speaker.id)}, {"name", toStdString(speaker.name)}};
}

MeetingSpeaker meetingSpeakerFromJson(const Json& object)
{
    MeetingSpeaker speaker;
    speaker.id = json::requiredString(object, "id");
    speaker.name = json::requiredString(object, "name");
    return speaker;
}

Json toJson(const MeetingBookmark& bookmark)
{
    return Json{{"id", toStdString(uuidString(bookmark.id))}, {"time", bookmark.time}};
}

// The id is text in the file but a QUuid in memory, so text that doesn't parse throws under "id"
// before the time is read.
MeetingBookmark meetingBookmarkFromJson(const Json& object)
{
    MeetingBookmark bookmark;
    const auto id = parseUuid(json::requiredString(object, "id"));
    if (!id)
        throw JsonDecodeError("id", "expected a UUID string");
    bookmark.id = *id;
    bookmark.time = json::requiredNumber(object, "time");
    return bookmark;
}

} // namespace korvel
