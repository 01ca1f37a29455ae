/*
 * Answers which segment is playing and where playback should start for a search. Both look-ups
 * first filter the stored segments with timedSegmentsOf(), so their indexes count timed segments
 * and must not be used on `segments` directly. match() prepares the query once, searches the
 * segments in order and hands the hit's text offset to timeAt(), which turns it into seconds with
 * the word timings.
 */
#include "Modules/Recorder/RecorderTranscriptDocument.h"

#include "Modules/Recorder/RecorderTranscriptMatching.h"

#include <QStringList>

#include <cmath>

namespace korvel {

namespace {

bool isTimed(const RecorderTranscriptSegment& segment)
{
    return segment.hasValidTiming() && !segment.text.trimmed().isEmpty();
}

// The timed segments without copying them.
std::vector<const RecorderTranscriptSegment*> timedSegmentsOf(const RecorderTranscriptDocument& document)
{
    // The pointers lead into document.segments and hold until that vector changes or goes away.
    std::vector<const RecorderTranscriptSegment*> timed;
    if (document.segments) {
        timed.reserve(document.segments->size());
        for (const auto& segment : *document.segments)
            if (isTimed(segment))
                timed.push_back(&segment);
    }
    return timed;
}

QStringList termsOf(const QString& trimmedQuery)
{
    // The loop runs one step past the end so that the last word is added too, and `i > start`
    // drops the empty piece between two spaces. "red  car" gives "red" at i = 3, nothing at 4 and
    // "car" at 8.
    QStringList terms;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= trimmedQuery.size(); ++i) {
        if (i == trimmedQuery.size() || trimmedQuery.at(i).isSpace()) {
            if (i > start)
                terms.append(trimmedQuery.mid(start, i - start));
            start = i + 1;
        }
    }
    return terms;
}

// Seconds at which playback should start for `position` (an offset into the segment's text):
// the start of the word found there when that time lies inside the segment, else the
// segment's start.
double timeAt(const RecorderTranscriptSegment& segment, qsizetype position)
{
    if (!segment.words || segment.words->empty())
        return segment.start;
    qsizetype from = 0;
    for (const auto& word : *segment.words) {
        const QString token = word.text.trimmed();
        if (token.isEmpty())
            continue;
        // Words are looked up in order, from the end of the last one found, so a repeated word
        // gets its own time: in "no no yes", offset 3 falls in the second "no" (3 to 5). A word
        // that is not found leaves `from` alone, and later words can still match.
        const qsizetype found = segment.text.indexOf(token, from, Qt::CaseSensitive);
        if (found < 0)
            continue;
        const qsizetype foundEnd = found + token.size();
        if (position >= found && position < foundEnd && std::isfinite(word.start) && word.start >= segment.start
            && word.start < segment.end)
            return word.start;
        from = foundEnd;
    }
    return segment.start;
}

} // namespace

bool RecorderTranscriptSegment::hasValidTiming() const
{
    return std::isfinite(start) && std::isfinite(end) && start >= 0 && start < end;
}

std::vector<RecorderTranscriptSegment> RecorderTranscriptDocument::timedSegments() const
{
    std::vector<RecorderTranscriptSegment> timed;
    for (const RecorderTranscriptSegment* segment : timedSegmentsOf(*this))
        timed.push_back(*segment);
    return timed;
}

std::optional<int> RecorderTranscriptDocument::activeSegment(double time) const
{
    const auto timed = timedSegmentsOf(*this);
    for (size_t i = 0; i < timed.size(); ++i)
        if (timed[i]->start <= time && timed[i]->end > time)
            return int(i);
    return std::nullopt;
}

std::optional<RecorderTranscriptMatch> RecorderTranscriptDocument::match(const QString& query) const
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const auto timed = timedSegmentsOf(*this);
    if (timed.empty())
        return std::nullopt;

    const auto phrase = transcriptSearchQuery(trimmed);
    std::vector<std::optional<TranscriptSearchQuery>> terms;
    for (const QString& term : termsOf(trimmed))
        terms.push_back(transcriptSearchQuery(term));

    std::optional<RecorderTranscriptMatch> candidate;
    int candidateCount = 0;
    for (size_t i = 0; i < timed.size(); ++i) {
        const RecorderTranscriptSegment& segment = *timed[i];
        const FoldedSearchText text(segment.text);
        if (phrase) {
            if (const auto range = text.find(*phrase))
                return RecorderTranscriptMatch{int(i), timeAt(segment, range->start)};
        }
        int count = 0;
        qsizetype earliest = -1;
        for (const auto& term : terms) {
            const auto range = term ? text.find(*term) : std::nullopt;
            if (!range)
                continue;
            ++count;
            if (earliest < 0 || range->start < earliest)
                earliest = range->start;
        }
        // Strictly more, so the earlier segment keeps a tie: with counts 1, 2, 2 the second
        // segment wins. The loop goes on after a candidate because a later segment may hold the
        // whole phrase.
        if (count > 0 && (!candidate || count > candidateCount)) {
            candidate = RecorderTranscriptMatch{int(i), timeAt(segment, earliest)};
            candidateCount = count;
        }
    }
    return candidate;
}

} // namespace korvel
