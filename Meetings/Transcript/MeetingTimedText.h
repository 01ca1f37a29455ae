#pragma once
// Recognised speech with word times, in seconds from the first sample of the track file,
// and the voice spans found on that track.

#include <QList>
#include <QString>

namespace korvel {

struct MeetingTimedWord {
    QString text; // as the recogniser wrote it, with its spaces and punctuation
    double start = 0;
    double end = 0;

    bool operator==(const MeetingTimedWord&) const = default;
};

// One final recognition result.
struct MeetingTimedText {
    QString text;
    double start = 0;
    double end = 0;
    QList<MeetingTimedWord> words; // may be empty when the recogniser gave no word times

    bool operator==(const MeetingTimedText&) const = default;
};

// A stretch of one voice: "speaker-<n>".
struct MeetingSpeakerSpan {
    QString speakerID;
    double start = 0;
    double end = 0;

    bool operator==(const MeetingSpeakerSpan&) const = default;
};

} // namespace korvel
