/*
 * Pins down how a transcript document filters its segments, finds the one playing at a given time
 * and turns a search query into a segment and a time to jump to. The lower-level matcher is tested
 * apart, by the range it returns in the original text. Each test runs a table of inputs and
 * expected results, with small builders making the documents. A missing result is an empty
 * optional throughout, which keeps it distinct from index 0 or time 0.
 */
#include "Modules/Recorder/RecorderTranscriptDocument.h"
#include "Modules/Recorder/RecorderTranscriptMatching.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace korvel {
// Readable failure messages.
void PrintTo(const RecorderTranscriptMatch& match, std::ostream* out)
{
    *out << "{segment " << match.segmentIndex << ", " << match.time << " s}";
}
// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads stay in the namespace of
// the types they print. The brackets show that the end is exclusive.
void PrintTo(const TextRange& range, std::ostream* out) { *out << "[" << range.start << ", " << range.end << ")"; }
} // namespace korvel

using namespace korvel;

namespace {

using Segment = RecorderTranscriptSegment;
using Word = RecorderTranscriptWord;

// The document's own text stays empty, so a hit in these documents can come only from the
// segments.
RecorderTranscriptDocument documentOf(std::vector<Segment> segments)
{
    return {QString(), std::move(segments)};
}

// Segments one second apart whose words carry no times.
RecorderTranscriptDocument plain(const QStringList& texts)
{
    // Segment i runs from i to i + 1 seconds, so an expected match of {1, 1} below reads as the
    // second segment, at its start.
    std::vector<Segment> segments;
    for (int i = 0; i < texts.size(); ++i)
        segments.push_back({texts[i], double(i), double(i) + 1, std::nullopt});
    return documentOf(std::move(segments));
}

} // namespace

TEST(RecorderTranscriptDocument, TimedSegmentsAndTheActiveOne)
{
    // NaN compares false with everything, so a filter that only rejects start < 0 or end <= start
    // would let this segment through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto document = documentOf({
        {QStringLiteral("zero"), 2, 2, std::nullopt}, // no duration
        {QStringLiteral("one"), -0.5, 1, std::nullopt}, // negative start
        {QStringLiteral("  "), 0, 1, std::nullopt}, // blank
        {QStringLiteral("three"), nan, 1, std::nullopt},
        {QStringLiteral("a"), 0, 1, std::nullopt},
        {QStringLiteral("b"), 1, 2.5, std::nullopt},
        {QStringLiteral("c"), 4, 5, std::nullopt},
    });
    ASSERT_EQ(document.timedSegments().size(), 3u);
    EXPECT_EQ(document.timedSegments()[0].text, QStringLiteral("a"));

    // The index counts within the filtered list: time 4 gives 2 for "c", although it is the
    // seventh segment passed in. A start is inclusive and an end exclusive, so 1 belongs to "b"
    // and not to "a", while 2.5 and 3 fall in the gap before "c".
    const struct {
        double time;
        std::optional<int> active;
    } cases[] = {{-1, std::nullopt}, {0, 0}, {0.99, 0}, {1, 1}, {2.5, std::nullopt}, {3, std::nullopt},
                 {4, 2},             {5, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(document.activeSegment(c.time), c.active) << c.time;

    // Without segments there is no time to jump to, so even a word that is in the text gives no
    // match.
    const RecorderTranscriptDocument textOnly{QStringLiteral("just text"), std::nullopt};
    EXPECT_TRUE(textOnly.timedSegments().empty());
    EXPECT_EQ(textOnly.activeSegment(0), std::nullopt);
    EXPECT_EQ(textOnly.match(QStringLiteral("just")), std::nullopt);
}

TEST(RecorderTranscriptDocument, MatchFindsThePhraseOrTheMostWordsAtWordStarts)
{
    // "Straße" folds longer and "café" is decomposed, so a folded offset after them would
    // point at the space before "a" rather than at "a".
    const Segment timedWords{QStringLiteral("Straße a b"), 10, 14,
                             std::vector<Word>{{QStringLiteral(" Straße"), 10.5, 11.5},
                                               {QStringLiteral(" a"), 11.5, 12},
                                               {QStringLiteral(" b"), 12, 13}}};
    // The accent is a code unit of its own here: "a" sits at offset 6 in this text but at 5 once
    // the mark is dropped.
    const Segment decomposed{QStringLiteral("cafe\u0301 a b"), 20, 23,
                             std::vector<Word>{{QStringLiteral("cafe\u0301"), 20.5, 21},
                                               {QStringLiteral("a"), 21.5, 22},
                                               {QStringLiteral("b"), 22, 22.5}}};
    // A hit on "hello" is expected at 30, the segment's start, and neither at 29 nor at the second
    // word's 30.2.
    const Segment earlyWord{QStringLiteral("hello there"), 30, 32,
                            std::vector<Word>{{QStringLiteral("hello"), 29, 30.5}, // before the segment
                                              {QStringLiteral("hello"), 30.2, 30.5},
                                              {QStringLiteral("there"), 31, 32}}};
    // No timed word spells "alpha", so words and text do not line up. "beta" must still give its
    // own time, 41, and not fall back to the segment's 40.
    const Segment wordMissing{QStringLiteral("alpha beta"), 40, 42,
                              std::vector<Word>{{QStringLiteral("gamma"), 40, 41}, {QStringLiteral("beta"), 41, 42}}};

    // A whole phrase beats a count of terms, and ties go to the earlier segment. For "red blue",
    // "red car" hits one term and "blue and red" two, so segment 1 wins. Against "blue red" and
    // "red blue" both terms hit in each, and only the phrase decides for segment 1.
    const struct {
        const char* name;
        RecorderTranscriptDocument document;
        // Punctuation around a query word is dropped, so "\"end!\"" looks for "end". A query of
        // nothing but punctuation is looked up as it stands, at any position.
        QString query;
        std::optional<RecorderTranscriptMatch> match;
    } cases[] = {
        {"blank query", plain({QStringLiteral("a")}), QStringLiteral("  "), std::nullopt},
        {"word start only", plain({QStringLiteral("start here"), QStringLiteral("Art class")}), QStringLiteral("art"),
         RecorderTranscriptMatch{1, 1}},
        {"diacritics and case", plain({QStringLiteral("x"), QStringLiteral("ÄRT")}), QStringLiteral("art"),
         RecorderTranscriptMatch{1, 1}},
        {"more terms win", plain({QStringLiteral("red car"), QStringLiteral("blue and red")}),
         QStringLiteral("red blue"), RecorderTranscriptMatch{1, 1}},
        {"the earlier of equals", plain({QStringLiteral("red one"), QStringLiteral("red two")}), QStringLiteral("red"),
         RecorderTranscriptMatch{0, 0}},
        {"whole phrase first", plain({QStringLiteral("blue red"), QStringLiteral("red blue")}),
         QStringLiteral(" red blue "), RecorderTranscriptMatch{1, 1}},
        {"punctuation anywhere", plain({QStringLiteral("what"), QStringLiteral("really?!")}), QStringLiteral("?!"),
         RecorderTranscriptMatch{1, 1}},
        {"punctuation trimmed from words", plain({QStringLiteral("one"), QStringLiteral("the end.")}),
         QStringLiteral("\"end!\""), RecorderTranscriptMatch{1, 1}},
        {"no hit", plain({QStringLiteral("one")}), QStringLiteral("two"), std::nullopt},
        {"folded longer", documentOf({timedWords}), QStringLiteral("a"), RecorderTranscriptMatch{0, 11.5}},
        {"sharp s as ss", documentOf({timedWords}), QStringLiteral("STRASSE"), RecorderTranscriptMatch{0, 10.5}},
        {"decomposed letter", documentOf({decomposed}), QStringLiteral("a"), RecorderTranscriptMatch{0, 21.5}},
        {"composed query", documentOf({decomposed}), QStringLiteral("Café"), RecorderTranscriptMatch{0, 20.5}},
        {"word before its segment", documentOf({earlyWord}), QStringLiteral("hello"),
         RecorderTranscriptMatch{0, 30}},
        {"word not in the text", documentOf({wordMissing}), QStringLiteral("beta"), RecorderTranscriptMatch{0, 41}},
        {"no word times", plain({QStringLiteral("x"), QStringLiteral("y z")}), QStringLiteral("z"),
         RecorderTranscriptMatch{1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.document.match(c.query), c.match) << c.name;
}

TEST(RecorderTranscriptMatching, RangesPointIntoTheOriginalText)
{
    // Offsets count QString code units of the unfolded text. "ß" folds to "ss", so a query of "s"
    // covers only half of it, yet the range widens to the whole letter, {0, 1}. Likewise "e" takes
    // its combining accent along, {2, 4}. In "a2 2x" the first 2 follows a letter and so begins no
    // word, which leaves {3, 4}, whereas "--" may match in the middle of "a--b".
    const struct {
        QString query;
        QString text;
        std::optional<TextRange> range;
    } cases[] = {
        {QStringLiteral("art"), QStringLiteral("start Art"), TextRange{6, 9}},
        {QStringLiteral("ss"), QStringLiteral("Maß ss"), TextRange{4, 6}}, // "ß" does not begin a word
        {QStringLiteral("s"), QStringLiteral("ß"), TextRange{0, 1}},
        {QStringLiteral("e"), QStringLiteral("x e\u0301"), TextRange{2, 4}},
        {QStringLiteral("2"), QStringLiteral("a2 2x"), TextRange{3, 4}},
        {QStringLiteral("x"), QStringLiteral("２x x"), TextRange{3, 4}}, // a full-width digit is a number
        {QStringLiteral(""), QStringLiteral("x"), std::nullopt},
        {QStringLiteral("x"), QStringLiteral(""), std::nullopt},
        {QStringLiteral("--"), QStringLiteral("a--b"), TextRange{1, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recorderMatchRange(c.query, c.text), c.range) << c.query.toStdString() << " in "
                                                               << c.text.toStdString();
}
