#pragma once
// Microphone segments that only repeat what the system track already holds (speech from
// the loudspeakers picked up by the microphone).

#include "Meetings/Model/MeetingTranscriptSegment.h"

#include <QList>
#include <QSet>
#include <QString>

namespace korvel::MeetingTranscriptText {

// Ids of the microphone segments whose words are found, at about the same time, in the
// nearby system segments. Only microphone segments are ever returned.
QSet<QString> echoSegmentIDs(const QList<MeetingTranscriptSegment>& segments);

// `segments` without the echo segments, in order (unchanged when there are none).
QList<MeetingTranscriptSegment> removingEcho(const QList<MeetingTranscriptSegment>& segments);

} // namespace korvel::MeetingTranscriptText
