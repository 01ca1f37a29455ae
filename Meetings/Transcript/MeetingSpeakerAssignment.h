#pragma once
// Recognised words of one track cut into transcript segments, each word filed under the
// voice that clearly dominates its time.

#include "Meetings/Model/MeetingAudioTrack.h"
#include "Meetings/Model/MeetingTranscriptSegment.h"
#include "Meetings/Transcript/MeetingTimedText.h"

#include <QList>

namespace korvel::MeetingSpeakerAssignment {

// Segments of one track, in order, with ids "<track>-<n>" counted from 0 in this call.
// Microphone words belong to "you"; a system word gets the voice of `spans` that covers
// at least 45 % of it and clearly leads the others, or no speaker. A segment never mixes
// speakers, never spans a pause over 0.7 s, ends its last word within 10 s of its start,
// takes no word once past 350 characters and never crosses two timed texts. Times move to
// the meeting timeline by `offset` seconds.
QList<MeetingTranscriptSegment> assignSpeakers(const QList<MeetingTimedText>& texts,
                                               const QList<MeetingSpeakerSpan>& spans, MeetingAudioTrack track,
                                               double offset);

} // namespace korvel::MeetingSpeakerAssignment
