#pragma once
// The numbered, speaker-labelled transcript lines that every notes prompt shows and every
// model answer cites.

#include "Meetings/Model/MeetingAudioTrack.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvel::MeetingNotesPipeline {

// A half-open range of positions: lower ..< upper.
struct IndexRange {
    qsizetype lower = 0;
    qsizetype upper = 0;

    qsizetype count() const { return upper - lower; }
    bool isEmpty() const { return upper <= lower; }
    bool operator==(const IndexRange&) const = default;
};

struct Line {
    // One piece of one transcript segment inside the line.
    struct Part {
        QString segmentID;
        IndexRange tokens; // positions in the line's tokens that came from this piece
        double start = 0;  // the segment's start, seconds

        bool operator==(const Part&) const = default;
    };

    int number = 0; // 1 for the first line, consecutive over the meeting
    QString label;  // the speaker as prompts show it
    std::optional<QString> speakerID;
    MeetingAudioTrack track = MeetingAudioTrack::microphone;
    QString text;       // the parts' texts joined with one space
    QStringList tokens; // word tokens of the parts, in order
    QList<Part> parts;  // in order; their ranges follow each other from 0 to tokens.size()
    double start = 0;   // earliest start of the parts' segments, seconds
    double end = 0;     // latest end of the parts' segments, seconds
    bool isMarked = false;

    // Every part's range lies within the line's tokens, so reading through it is safe.
    bool partsLieWithinTokens() const;

    bool operator==(const Line&) const = default;
};

// Lines by number.
using LineMap = QHash<int, Line>;

LineMap lineMap(const QList<Line>& lines);

// Same speaker id (none equals none) on the same track.
bool sameSpeaker(const Line& a, const Line& b);

// The line as a prompt shows it: "[12] ★ Ann: text" ("★ " only when marked).
QString promptText(const Line& line);

} // namespace korvel::MeetingNotesPipeline
