#include "Meetings/Model/MeetingTranscriptSegment.h"

#include "Core/Json.h"

namespace korvel {

Json toJson(const MeetingTranscriptSegment& segment)
{
    Json object = Json::object();
    object["id"] = toStdString(segment.id);
    json::putIfPresent(object, "speakerID", segment.speakerID);
    object["text"] = toStdString(segment.text);
    object["start"] = segment.start;
    object["end"] = segment.end;
    object["track"] = toJson(segment.track);
    return object;
}

MeetingTranscriptSegment meetingTranscriptSegmentFromJson(const Json& object)
{
    MeetingTranscriptSegment segment;
    segment.id = json::requiredString(object, "id");
    segment.speakerID = json::optionalString(object, "speakerID");
    segment.text = json::requiredString(object, "text");
    segment.start = json::requiredNumber(object, "start");
    segment.end = json::requiredNumber(object, "end");
    segment.track = meetingAudioTrackFromJson(json::requiredValue(object, "track"), "track");
    return segment;
}

} // namespace korvel
