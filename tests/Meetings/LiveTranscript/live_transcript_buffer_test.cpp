/*
 * Checks how the transcript buffer turns recognised pieces of text into an ordered list of lines.
 * A table feeds each case's results to a fresh buffer in order and compares the complete list, so
 * position, merging, ids and times are all checked at once. A separate test covers the limit on
 * final lines, which needs more input than a table row can hold.
 */
#include "Meetings/LiveTranscript/MeetingLiveTranscriptBuffer.h"
#include "tests/Meetings/LiveTranscript/LiveTracks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace korvel;

namespace {

using korvel::test::mic;
using korvel::test::sys;

// One call of apply(). Final is the default, so the table marks only the volatile results with
// false.
struct BufferResult {
    MeetingAudioTrack track;
    QString text;
    double start;
    double end;
    bool isFinal = true;
};

// id, text, start, end, volatile: the compact form the cases compare.
struct Shown {
    QString id;
    QString text;
    double start;
    double end;
    bool operator==(const Shown&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Shown.
// Without it a failed comparison would print raw bytes.
void PrintTo(const Shown& line, std::ostream* out)
{
    *out << line.id.toStdString() << " \"" << line.text.toStdString() << "\" " << line.start << "–" << line.end;
}

std::vector<Shown> applied(const std::vector<BufferResult>& results)
{
    MeetingLiveTranscriptBuffer buffer;
    for (const BufferResult& result : results)
        buffer.apply(result.track, result.text, result.start, result.end, result.isFinal);
    std::vector<Shown> shown;
    for (const MeetingLiveLine& line : buffer.lines()) {
        // Shown has no volatile flag; the id carries it instead. This check ties the two together
        // for every line of every case.
        EXPECT_EQ(line.isVolatile, line.id.endsWith(QStringLiteral("-volatile")));
        shown.push_back({line.id, line.text, line.start, line.end});
    }
    return shown;
}

struct BufferCase {
    const char* name;
    std::vector<BufferResult> results;
    std::vector<Shown> expected;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// With a space and "b" this makes a line of 320 characters, which then takes no more: "c" starts a
// new line. The emoji case uses 317 letters and two emoji of four UTF-16 units each, so it reaches
// 325 units before the space but only 319 graphemes, and still merges.
const QString text318 = QString(318, u'a');

} // namespace

TEST(MeetingLiveTranscriptBuffer, PlacesMergesAndReplacesResults)
{
    // Gaps run from the end of the earlier line to the start of the new result: 2.5 - 1.4 = 1.1
    // merges, 3.0 - 1.4 = 1.6 does not. A merged result uses up no number, so the line after a
    // merge gets the next one, as "microphone-1" shows in the grapheme case. Times are compared
    // exactly, because they are taken over from the input and not computed.
    const std::vector<BufferCase> cases{
        {"ids are shared across tracks",
         {{mic, "one", 0, 1}, {sys, "two", 3, 4}},
         {{"microphone-0", "one", 0, 1}, {"system-1", "two", 3, 4}}},
        {"a gap of 1.1 s merges",
         {{mic, "hello", 1.0, 1.4}, {mic, "world", 2.5, 3.0}},
         {{"microphone-0", "hello world", 1.0, 3.0}}},
        {"a gap of 1.6 s does not",
         {{mic, "hello", 1.0, 1.4}, {mic, "world", 3.0, 3.5}},
         {{"microphone-0", "hello", 1.0, 1.4}, {"microphone-1", "world", 3.0, 3.5}}},
        {"an overlap merges and keeps the later end",
         {{mic, "a", 1.0, 4.0}, {mic, "b", 3.5, 3.8}},
         {{"microphone-0", "a b", 1.0, 4.0}}},
        {"319 graphemes merge, 320 do not",
         {{mic, text318, 0, 1}, {mic, "b", 1, 2}, {mic, "c", 2, 3}},
         {{"microphone-0", text318 + " b", 0, 2}, {"microphone-1", "c", 2, 3}}},
        {"graphemes, not code units, are counted",
         {{mic, QString(317, u'a'), 0, 1}, {mic, QStringLiteral("👍🏽👍🏽"), 1, 2}},
         {{"microphone-0", QString(317, u'a') + QStringLiteral(" 👍🏽👍🏽"), 0, 2}}},
        {"an earlier result is inserted before, not appended",
         {{mic, "late", 5, 6}, {sys, "early", 2, 3}},
         {{"system-1", "early", 2, 3}, {"microphone-0", "late", 5, 6}}},
        {"only the nearest earlier line is merged into",
         {{mic, "a", 0, 1}, {sys, "b", 1.2, 1.5}, {mic, "c", 1.6, 2}},
         {{"microphone-0", "a", 0, 1}, {"system-1", "b", 1.2, 1.5}, {"microphone-2", "c", 1.6, 2}}},
        {"equal starts keep their order",
         {{mic, "first", 4, 5}, {sys, "second", 4, 5}},
         {{"microphone-0", "first", 4, 5}, {"system-1", "second", 4, 5}}},
        {"white space is trimmed; an empty final adds nothing but clears the volatile line",
         {{mic, "  hi \n", 0, 1}, {sys, "typing", 5, 6, false}, {sys, " \t", 5, 6}},
         {{"microphone-0", "hi", 0, 1}}},
        {"a volatile result replaces its track's volatile line; an empty one removes it",
         {{mic, "a", 0, 1, false}, {mic, "a b", 0, 2, false}, {sys, "x", 0, 1, false}, {sys, "", 0, 1, false}},
         {{"microphone-volatile", "a b", 0, 2}}},
        {"a final keeps a volatile line that starts at or after its end",
         {{mic, "later", 6.0, 7, false}, {mic, "now", 5.0, 6.0}},
         {{"microphone-0", "now", 5, 6}, {"microphone-volatile", "later", 6, 7}}},
        {"a final removes a volatile line that starts before its end",
         {{mic, "overlapping", 5.5, 7, false}, {mic, "now", 5.0, 6.0}},
         {{"microphone-0", "now", 5, 6}}},
        {"a final removes a volatile line with its own start even when the final has no length",
         {{mic, "same", 5.0, 7, false}, {mic, "now", 5.0, 5.0}},
         {{"microphone-0", "now", 5, 5}}},
        {"times that are not finite or a negative start change nothing",
         {{mic, "kept", 0, 1, false}, {mic, "x", -1, 2}, {mic, "x", 0, kInf}, {mic, "x", kNaN, 1}, {mic, "", -0.5, 1, false}},
         {{"microphone-volatile", "kept", 0, 1}}},
        {"an end before the start is raised to it",
         {{sys, "x", 3, 2}},
         {{"system-0", "x", 3, 3}}},
        {"volatile lines: microphone first at equal starts, after a final of the same start",
         {{sys, "s", 2, 3, false}, {mic, "m", 2, 3, false}, {sys, "final", 2, 2.5}},
         {{"system-0", "final", 2, 2.5}, {"microphone-volatile", "m", 2, 3}}},
        {"two volatile lines at one start: the microphone's first",
         {{sys, "s", 2, 3, false}, {mic, "m", 2, 3, false}},
         {{"microphone-volatile", "m", 2, 3}, {"system-volatile", "s", 2, 3}}},
        {"both volatile lines ordered by start among the finals",
         {{mic, "a", 0, 1}, {sys, "b", 10, 11}, {sys, "sv", 1, 2, false}, {mic, "mv", 12, 13, false}},
         {{"microphone-0", "a", 0, 1}, {"system-volatile", "sv", 1, 2}, {"system-1", "b", 10, 11},
          {"microphone-volatile", "mv", 12, 13}}},
    };
    // EXPECT lets the remaining cases run after a failure, and the name tells which one failed.
    for (const BufferCase& c : cases)
        EXPECT_EQ(applied(c.results), c.expected) << c.name;
}

TEST(MeetingLiveTranscriptBuffer, KeepsTheLatestTwoHundredFinalLinesWithTheirIDs)
{
    MeetingLiveTranscriptBuffer buffer;
    // Lines last 1 s and start 10 s apart on alternating tracks, so none merge and each index
    // becomes the number in its id: even ones on the microphone, odd ones on the system track.
    for (int index = 0; index < 201; ++index)
        buffer.apply(index % 2 ? sys : mic, QStringLiteral("line"), index * 10.0, index * 10.0 + 1, true);
    buffer.apply(mic, QStringLiteral("pending"), 5000, 5001, false);
    const std::vector<MeetingLiveLine> lines = buffer.lines();
    // 200 finals and the volatile line, which does not count toward the limit. Of the 201 finals
    // the earliest, "microphone-0", is gone, and the rest keep their numbers, so position 199
    // holds number 200.
    ASSERT_EQ(lines.size(), 201u);
    EXPECT_EQ(lines.front().id, QStringLiteral("system-1"));
    EXPECT_EQ(lines[199].id, QStringLiteral("microphone-200"));
    EXPECT_EQ(lines.back().id, QStringLiteral("microphone-volatile"));
}
