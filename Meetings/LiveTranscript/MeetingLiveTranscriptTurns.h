#pragma once
// What the live transcript view shows, as plain functions: the lines grouped into speaker
// turns, the texts for each status and the speaker labels.

#include "Meetings/LiveTranscript/MeetingLiveLine.h"
#include "Meetings/LiveTranscript/MeetingLiveTranscriptStatus.h"

#include <QList>
#include <QString>

#include <vector>

namespace korvel {

// Consecutive lines of one track.
struct MeetingLiveTranscriptTurn {
    QString id; // the id of its first line
    MeetingAudioTrack track = MeetingAudioTrack::microphone;
    QString text;         // the final lines' texts, joined by single spaces
    QString volatileText; // the volatile lines' texts, joined by single spaces
    bool operator==(const MeetingLiveTranscriptTurn&) const = default;
};

namespace liveTranscriptText {

// The turns of `lines` in their order, split only where the track changes; the last `limit`.
std::vector<MeetingLiveTranscriptTurn> turns(const QList<MeetingLiveLine>& lines, int limit);
// The text that stands in for the turns while there are none.
QString message(const MeetingLiveTranscriptStatus& status);
// The header's status: "Paused", "On this computer" or nothing.
QString headerStatus(const MeetingLiveTranscriptStatus& status);
// "You" for the microphone, "Others" for the system audio.
QString speakerLabel(MeetingAudioTrack track);
// The final words, then the volatile words in `volatileColor`, as rich text.
QString wordsMarkup(const QString& text, const QString& volatileText, const QString& volatileColor);

} // namespace liveTranscriptText

} // namespace korvel
