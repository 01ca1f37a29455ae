#pragma once
// A saved two-hour meeting with both tracks and four speakers ("you" and three others),
// its transcript drawn from `sentences` at random (seeded, so every run is the same):
// segments of 2 to 9 s, 0.3 s apart, each by a random speaker.

#include "Meetings/Model/MeetingRecord.h"

#include <random>

namespace korvel::bench {

inline MeetingRecord twoHourMeeting(const QStringList& sentences)
{
    MeetingRecord record;
    record.status = MeetingStatus::ready;
    record.duration = 2 * 60 * 60;
    record.microphoneFile = kMeetingMicrophoneFileName;
    record.systemFile = kMeetingSystemFileName;
    record.speakers = {MeetingSpeaker{QStringLiteral("you"), QString()}};
    for (int i = 1; i <= 3; ++i)
        record.speakers.append(MeetingSpeaker{QStringLiteral("speaker-%1").arg(i), QString()});
    std::mt19937 random(7);
    std::uniform_int_distribution<int> who(0, 3);
    std::uniform_int_distribution<int> which(0, int(sentences.size()) - 1);
    std::uniform_real_distribution<double> length(2, 9);
    double time = 0;
    int index = 0;
    while (time < record.duration) {
        const double end = time + length(random);
        const int speaker = who(random);
        record.transcript.append(MeetingTranscriptSegment{
            QStringLiteral("system-%1").arg(++index), record.speakers[speaker].id, sentences[which(random)], time, end,
            speaker == 0 ? MeetingAudioTrack::microphone : MeetingAudioTrack::system});
        time = end + 0.3;
    }
    return record;
}

} // namespace korvel::bench
