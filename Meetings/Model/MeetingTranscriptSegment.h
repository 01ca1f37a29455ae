#pragma once
// One stretch of speech of the transcript, on the meeting-time axis.

#include "Core/Json.h"
#include "Core/JsonView.h"
#include "Meetings/Model/MeetingAudioTrack.h"

#include <QList>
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
// The segments of a transcript array read from the parsed text, each as
// meetingTranscriptSegmentFromJson reads it from Json; nullopt for anything but an array of
// segments that decode, which the caller then decodes from Json for its error.
std::optional<QList<MeetingTranscriptSegment>> transcriptFromJsonView(const JsonView& array);

} // namespace korvel
