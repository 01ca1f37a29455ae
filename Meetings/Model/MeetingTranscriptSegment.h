#pragma once
// One stretch of speech of the transcript, on the meeting-time axis.

#include "Core/Json.h"
#include "Meetings/Model/MeetingAudioTrack.h"

#include <QString>

#include <optional>

namespace korvel {

struct MeetingTranscriptSegment {
    QString id;                       // "<track>-<n>", unique within the record
    std::optional<QString> speakerID; // a MeetingSpeaker id of the same record
    QString text;
    double start = 0;                 // seconds of meeting time
    double end = 0;
    MeetingAudioTrack track = MeetingAudioTrack::microphone;

    bool operator==(const MeetingTranscriptSegment&) const = default;
};

Json toJson(const MeetingTranscriptSegment& segment);
MeetingTranscriptSegment meetingTranscriptSegmentFromJson(const Json& object);

} // namespace korvel
