#pragma once
// Numbered lines for notes tests: one part per line unless a test builds its own.

#include "Meetings/Notes/MeetingNotesLine.h"
#include "Meetings/Transcript/TranscriptCleanup.h"
#include "Meetings/Transcript/TranscriptTokenizer.h"

#include "tests/Meetings/Transcript/QStringPrinting.h"

#include <QSet>

namespace korvel::MeetingNotesPipeline {

inline Line textLine(int number, const QString& text, std::optional<QString> speakerID = u"speaker-1"_qs,
                     MeetingAudioTrack track = MeetingAudioTrack::system, double start = 0, double end = 0)
{
    Line line;
    line.number = number;
    line.label = speakerID.value_or(u"Unassigned"_qs);
    line.speakerID = std::move(speakerID);
    line.track = track;
    line.text = text;
    line.tokens = MeetingTranscriptText::tokens(text);
    line.parts = {{u"s-%1"_qs.arg(number), {0, line.tokens.size()}, start}};
    line.start = start;
    line.end = end;
    return line;
}

inline QSet<int> numbersOf(const QList<Line>& lines)
{
    QSet<int> numbers;
    for (const Line& line : lines)
        numbers.insert(line.number);
    return numbers;
}

inline void PrintTo(const IndexRange& range, std::ostream* out) { *out << range.lower << "..<" << range.upper; }

} // namespace korvel::MeetingNotesPipeline
