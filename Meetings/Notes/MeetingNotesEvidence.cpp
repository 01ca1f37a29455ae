/*
 * Checks a quote against numbered transcript lines by comparing words rather than characters.
 * `evidence` flattens a group of lines into one word list, asks `longestRun` for the longest
 * stretch shared with the quote, and goes on group by group until one passes. Each flattened word
 * keeps its line, part and token position, so an accepted run can be traced back to segments. Both
 * sides drop immediate repeats, so a stutter on either side doesn't break a match.
 */
#include "Meetings/Notes/MeetingNotesEvidence.h"

#include "Core/Text/Graphemes.h"
#include "Meetings/Transcript/TranscriptCleanup.h"
#include "Meetings/Transcript/TranscriptTokenizer.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace korvel::MeetingNotesPipeline {
namespace {

constexpr qsizetype kMinimumQuoteCharacters = 8;
constexpr qsizetype kMinimumDistantQuoteWords = 4;
constexpr qsizetype kMinimumPartialRun = 5;
constexpr double kMinimumPartialShare = 0.6;

struct Word {
    int line;
    qsizetype part;
    qsizetype token;
};

// The words of a group of lines, in order, a word equal to the one before it left out.
struct GroupWords {
    QStringList texts;
    QList<Word> origins;
};

// Every number in `group` must be a key of `lines`, because the lookup result is read directly;
// `evidence` filters its groups for that.
GroupWords wordsOf(const QList<int>& group, const LineMap& lines)
{
    GroupWords words;
    for (const int number : group) {
        const Line& line = *lines.constFind(number);
        if (!line.partsLieWithinTokens())
            continue; // a broken line is never read past its tokens
        for (qsizetype part = 0; part < line.parts.size(); ++part) {
            const IndexRange range = line.parts[part].tokens;
            for (qsizetype token = range.lower; token < range.upper; ++token) {
                const QString& text = line.tokens[token];
                // Repeats are dropped across part and line boundaries too, and `origins` gets no
                // entry for them, so both lists keep the same indices.
                if (!words.texts.isEmpty() && words.texts.last() == text)
                    continue;
                words.texts.append(text);
                words.origins.append({number, part, token});
            }
        }
    }
    return words;
}

QStringList withoutRepeats(const QStringList& words)
{
    QStringList result;
    for (const QString& word : words) {
        if (result.isEmpty() || result.last() != word)
            result.append(word);
    }
    return result;
}

Evidence evidenceOf(const QList<Word>& matched, const LineMap& lines)
{
    Evidence result;
    result.line = matched.first().line;
    result.tokens = {matched.first().token, matched.first().token + 1};
    for (const Word& word : matched) {
        const QString& segmentID = lines.constFind(word.line)->parts[word.part].segmentID;
        if (!result.segmentIDs.contains(segmentID))
            result.segmentIDs.append(segmentID);
        if (!result.lines.contains(word.line))
            result.lines.append(word.line);
        // Stretches the range to the latest matched word of the first line, so repeats skipped in
        // between fall inside it: a match on tokens 3 and 5 gives 3 ..< 6.
        if (word.line == result.line)
            result.tokens.upper = word.token + 1;
    }
    std::sort(result.lines.begin(), result.lines.end());
    return result;
}

} // namespace

std::optional<IndexRange> longestRun(const QStringList& needle, const QStringList& haystack)
{
    // Entry j + 1 of a row is the length of the shared run ending at needle word j and the row's
    // haystack word, so it extends entry j of the row before. Needle `we ship friday` against `so
    // we ship on friday` peaks at 2 with `end` 3, giving the range 1 ..< 3.
    std::vector<qsizetype> previous(size_t(needle.size()) + 1, 0);
    std::vector<qsizetype> current(previous.size(), 0);
    qsizetype best = 0;
    qsizetype end = 0;
    for (qsizetype i = 1; i <= haystack.size(); ++i) {
        std::fill(current.begin(), current.end(), 0);
        const QString& word = haystack[i - 1];
        for (qsizetype j = 0; j < needle.size(); ++j) {
            if (needle[j] != word)
                continue;
            current[j + 1] = previous[j] + 1;
            if (current[j + 1] > best) {
                best = current[j + 1];
                end = i;
            }
        }
        std::swap(previous, current);
    }
    if (best == 0)
        return std::nullopt;
    return IndexRange{end - best, end};
}

std::optional<Evidence> evidence(const QList<int>& cited, const QString& quote, const QSet<int>& allowed,
                                 const LineMap& lines, bool anywhere)
{
    const QStringList quoteWords = withoutRepeats(MeetingTranscriptText::tokens(quote));
    if (graphemeCount(quoteWords.join(QLatin1Char(' '))) < kMinimumQuoteCharacters)
        return std::nullopt;

    const auto usable = [&](int number) { return allowed.contains(number) && lines.contains(number); };
    QList<int> citedLines;
    for (const int number : cited) {
        if (usable(number) && !citedLines.contains(number))
            citedLines.append(number);
    }
    if (citedLines.isEmpty())
        return std::nullopt;
    std::sort(citedLines.begin(), citedLines.end());

    // The cited lines are included again, so that a quote starting in a cited line and running
    // into the next one forms a single run.
    QList<int> neighbours;
    for (const int number : citedLines) {
        for (const int near : {number - 1, number, number + 1}) {
            if (usable(near) && !neighbours.contains(near))
                neighbours.append(near);
        }
    }
    std::sort(neighbours.begin(), neighbours.end());

    QList<QList<int>> groups{citedLines, neighbours};
    if (anywhere && quoteWords.size() >= kMinimumDistantQuoteWords) {
        QList<int> others;
        for (const int number : allowed) {
            if (!neighbours.contains(number) && lines.contains(number))
                others.append(number);
        }
        const int origin = citedLines.first();
        std::sort(others.begin(), others.end(), [origin](int a, int b) {
            const int da = std::abs(a - origin);
            const int db = std::abs(b - origin);
            return da != db ? da < db : a < b;
        });
        for (const int number : others)
            groups.append(QList<int>{number});
    }

    for (qsizetype index = 0; index < groups.size(); ++index) {
        const GroupWords words = wordsOf(groups[index], lines);
        const std::optional<IndexRange> run = longestRun(quoteWords, words.texts);
        if (!run)
            continue;
        const qsizetype length = run->count();
        const bool complete = length == quoteWords.size();
        // Only the first two groups, the cited lines and their neighbourhood, may match in part.
        // For a quote of 9 words the share asks for 5.4, so a run of 5 fails and 6 passes.
        const bool enough = index < 2 && length >= kMinimumPartialRun
            && double(length) >= kMinimumPartialShare * double(quoteWords.size());
        if (complete || enough)
            return evidenceOf(words.origins.mid(run->lower, length), lines);
    }
    return std::nullopt;
}

} // namespace korvel::MeetingNotesPipeline
