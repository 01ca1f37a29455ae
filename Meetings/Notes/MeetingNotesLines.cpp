/*
 * Converts transcript segments into the numbered lines that prompts show. `lines` removes echo,
 * sorts by start and groups the segments into turns; within a turn it cleans each text, has
 * `split` cut it and collects pieces while the token estimate stays within the limit. `lineOf`
 * then joins the collected pieces into one line and records which tokens came from which segment,
 * which is what lets a matched word lead back to its segment. `label` names the speaker once for
 * each turn.
 */
#include "Meetings/Notes/MeetingNotesLines.h"

#include "Core/Text/Graphemes.h"
#include "Core/Text/Utf8Length.h"
#include "Meetings/Notes/MeetingNotesTokenEstimate.h"
#include "Meetings/Transcript/MeetingTranscriptEcho.h"
#include "Meetings/Transcript/TranscriptCleanup.h"
#include "Meetings/Transcript/TranscriptTokenizer.h"
#include "Meetings/Transcript/MeetingTranscriptTurn.h"

#include <algorithm>
#include <cmath>

namespace korvel::MeetingNotesPipeline {
namespace {

constexpr int kMinimumSplitTokens = 16;
constexpr qsizetype kMaximumLabelCharacters = 40;

// Points into the segments of the current turn, so a piece must not outlive it; `lines` empties
// its buffer before moving on.
struct Piece {
    QString text;
    const MeetingTranscriptSegment* segment;
};

Line lineOf(const QList<Piece>& pieces, int number, const QString& label, const MeetingTranscriptTurn& turn)
{
    Line line;
    line.number = number;
    line.label = label;
    line.speakerID = turn.speakerID;
    line.track = turn.track;
    QStringList texts;
    line.start = pieces.first().segment->start;
    line.end = pieces.first().segment->end;
    for (const Piece& piece : pieces) {
        const QStringList tokens = MeetingTranscriptText::tokens(piece.text);
        // Taken before the append, so the parts' ranges follow on without gaps: pieces of 4 and 3
        // tokens get 0 ..< 4 and 4 ..< 7.
        const qsizetype first = line.tokens.size();
        line.parts.append({piece.segment->id, {first, first + tokens.size()}, piece.segment->start});
        line.tokens.append(tokens);
        texts.append(piece.text);
        // fmin and fmax pass over a time that is not a number.
        line.start = std::fmin(line.start, piece.segment->start);
        line.end = std::fmax(line.end, piece.segment->end);
    }
    line.text = texts.join(QLatin1Char(' '));
    return line;
}

} // namespace

QList<MeetingTranscriptSegment> segmentsInStartOrder(QList<MeetingTranscriptSegment> segments)
{
    // A total order: finite starts ascending, then every start that is not a finite number.
    std::stable_sort(segments.begin(), segments.end(),
                     [](const MeetingTranscriptSegment& a, const MeetingTranscriptSegment& b) {
                         // A start that isn't a number compares false with everything, which would
                         // break the strict ordering the sort needs, so finiteness decides first.
                         // Two non-finite starts count as equal and keep their order.
                         const bool aFinite = std::isfinite(a.start);
                         const bool bFinite = std::isfinite(b.start);
                         if (aFinite != bFinite)
                             return aFinite;
                         return aFinite && a.start < b.start;
                     });
    return segments;
}

QList<Line> lines(const QList<MeetingTranscriptSegment>& transcript, const QList<MeetingSpeaker>& speakers,
                  const QString& localeIdentifier, int maximumLineTokens)
{
    const QList<MeetingTranscriptSegment> segments =
        segmentsInStartOrder(MeetingTranscriptText::removingEcho(transcript));
    const QList<MeetingTranscriptTurn> turns =
        MeetingTranscriptText::turns(segments, kMeetingTurnMaximumGap, kMeetingTurnMaximumDuration);

    QList<Line> result;
    for (const MeetingTranscriptTurn& turn : turns) {
        const QString turnLabel = label(turn.speakerID, speakers);
        QList<Piece> buffer;
        qsizetype running = 0;
        const auto emitBuffer = [&] {
            if (buffer.isEmpty())
                return;
            // Numbers come from the count of lines so far, so they run on across turns, and a turn
            // with no text leaves no gap.
            result.append(lineOf(buffer, int(result.size()) + 1, turnLabel, turn));
            buffer.clear();
            running = 0;
        };
        for (const MeetingTranscriptSegment& segment : turn.segments) {
            const QString cleaned = MeetingTranscriptText::cleaned(segment.text, localeIdentifier);
            if (cleaned.isEmpty())
                continue;
            for (const QString& piece : split(cleaned, maximumLineTokens)) {
                const qsizetype estimate = estimatedTokens(piece);
                // Flushes before the piece that would overflow: with a limit of 60, estimates of
                // 30 and 20 share a line and a following 15 starts the next. A piece too large by
                // itself meets an empty buffer and still gets its line.
                if (running + estimate > maximumLineTokens)
                    emitBuffer();
                buffer.append({piece, &segment});
                running += estimate;
            }
        }
        emitBuffer();
    }
    return result;
}

QString label(const std::optional<QString>& speakerID, const QList<MeetingSpeaker>& speakers)
{
    if (!speakerID)
        return QStringLiteral("Unassigned");
    if (*speakerID == kMeetingYouSpeakerID)
        return QStringLiteral("You");
    const auto speaker = std::find_if(speakers.begin(), speakers.end(),
                                      [&](const MeetingSpeaker& s) { return s.id == *speakerID; });
    if (speaker != speakers.end()) {
        QString name = speaker->name;
        // `promptText` uses the brackets, colon and star as its own marks, and a line break would
        // split one line into two.
        for (const QChar c : {QChar(u'['), QChar(u']'), QChar(u':'), QChar(u'★'), QChar(u'\n'), QChar(u'\r')})
            name.remove(c);
        name = name.trimmed();
        if (!name.isEmpty())
            return graphemePrefix(name, kMaximumLabelCharacters);
    }
    return u"Speaker "_qs + QString(*speakerID).remove(kMeetingSpeakerIDPrefix);
}

QStringList split(const QString& text, int maximumTokens)
{
    const qsizetype budget = byteBudget(std::max(maximumTokens, kMinimumSplitTokens));
    if (utf8Length(text) <= budget)
        return {text};

    QStringList pieces;
    QString current;
    qsizetype length = 0;        // UTF-8 bytes of `current`
    qsizetype breakPosition = -1; // in `current`: its last white space
    qsizetype bytesBeforeBreak = 0;
    forEachGrapheme(text, [&](QStringView character, qsizetype) {
        const qsizetype bytes = utf8Length(character);
        if (length + bytes > budget && !current.isEmpty()) {
            // Position 0 is no use as a break, since the piece before it would be empty. If 8
            // bytes were allowed, `hello world` would be cut when `r` arrives: `hello` is stored
            // and ` wo` carries on, its length lowered from 8 to 3.
            if (breakPosition > 0) {
                pieces.append(current.left(breakPosition));
                current = current.mid(breakPosition);
                length -= bytesBeforeBreak;
            } else {
                pieces.append(current);
                current.clear();
                length = 0;
            }
            breakPosition = -1;
        }
        if (isWhitespaceCharacter(character)) {
            // `breakPosition` counts UTF-16 units for cutting the string, while `bytesBeforeBreak`
            // counts UTF-8 bytes for the budget; the two can differ once the text isn't plain
            // ASCII.
            breakPosition = current.size();
            bytesBeforeBreak = length;
        }
        current += character;
        length += bytes;
        return true;
    });
    if (!current.isEmpty())
        pieces.append(current);
    return pieces;
}

} // namespace korvel::MeetingNotesPipeline
