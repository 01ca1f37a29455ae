/*
 * Pins down the text helpers that the notes pipeline builds on: reducing text to comparable words,
 * splitting a line into sentences with token ranges, turning a promise into an imperative, and
 * spotting names or numbers that a context lacks. It also checks how items are packed into
 * overlapping chunks under a cost budget. The helpers work on their arguments alone, so each test
 * is a set of inputs and expected values.
 */
#include "Meetings/Notes/MeetingNotesChunkRanges.h"
#include "Meetings/Notes/MeetingNotesTextTools.h"

#include "tests/Meetings/Notes/NotesTestLines.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::MeetingNotesPipeline;

TEST(NotesTextTools, ContentTokensDropStopwordsShortWordsAndPlurals)
{
    EXPECT_EQ(contentTokens(u"The reports are ready"_qs), (QSet<QString>{u"report"_qs, u"ready"_qs}));
    // Accents and case are folded. "Bus" keeps its s, so a short word is not mistaken for a
    // plural.
    EXPECT_EQ(contentTokens(u"Bus to Café Zürich, it's on"_qs),
              (QSet<QString>{u"bus"_qs, u"cafe"_qs, u"zurich"_qs, u"it's"_qs}));
    EXPECT_EQ(contentTokens(u"Das ist nicht mit uns"_qs), (QSet<QString>{u"uns"_qs}));
    EXPECT_TRUE(contentTokens(QString()).isEmpty());
}

TEST(NotesTextTools, SentencesCarryTheirTokenRanges)
{
    // Ranges are half-open and adjoin: the first sentence ends at 3, where the next one starts.
    // The unpunctuated rest forms a sentence too.
    const Line line = textLine(1, u"We shipped it. Did it work?  Yes… mostly"_qs);
    EXPECT_EQ(sentences(line), (QList<Sentence>{{u"We shipped it."_qs, {0, 3}},
                                                {u"Did it work?"_qs, {3, 6}},
                                                {u"Yes…"_qs, {6, 7}},
                                                {u"mostly"_qs, {7, 8}}}));

    Line mismatched = line;
    // The text yields eight words but the line now holds nine tokens. Sentence ranges can no
    // longer be lined up, so the whole line becomes one sentence over {0, 9}.
    mismatched.tokens.append(u"extra"_qs);
    EXPECT_EQ(sentences(mismatched), (QList<Sentence>{{line.text, {0, 9}}}));
    EXPECT_TRUE(sentences(textLine(2, u"… ?"_qs)).isEmpty());
}

TEST(NotesTextTools, ImperativeDropsAFirstPersonFutureOpening)
{
    const struct {
        const char* task;
        const char* expected;
    } cases[] = {
        {"I'll send the slides.", "Send the slides"},
        {"  I'll do it.\n", "Do it"},
        {"We are going to book the room", "Book the room"},
        {"i will  ask Anna", "Ask Anna"},
        {"I'll go.", "I'll go."},
        {"We will.", "We will."},
        {"Send the slides.", "Send the slides."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(imperative(QString::fromUtf8(c.task)), QString::fromUtf8(c.expected)) << c.task;
}

TEST(NotesTextTools, IntroducesDetailsFindsNamesAndNumbersTheContextLacks)
{
    const struct {
        const char* text;
        const char* context;
        bool expected;
    } cases[] = {
        {"Send the report to Veeti", "send the report", true},
        {"Send the report to Veeti", "Veeti will send the report", false},
        {"Send the Q3 report", "the q3 numbers", false},
        {"Send the Q4 report", "the q3 numbers", true},
        {"Review Anna's draft", "anna wrote a draft", false},
        {"Review the draft with Anna", "anna's draft", false},
        {"Veeti sends it", "", false},              // the first word may be capitalised
        {"Then I send it", "", false},              // "I" is no detail
        {"Send it by 5pm", "", true},                // no known words at all
        {"Send it (Friday).", "by friday", false},   // punctuation is trimmed
    };
    for (const auto& c : cases)
        EXPECT_EQ(introducesDetails(QString::fromUtf8(c.text), QString::fromUtf8(c.context)), c.expected) << c.text;
}

TEST(NotesTextTools, ChunkRangesOverlapOnlyWithinAQuarterOfTheBudget)
{
    const struct {
        const char* name;
        QList<int> costs;
        int budget;
        int overlap;
        QList<IndexRange> expected;
    } cases[] = {
        {"no costs", {}, 800, 2, {}},
        {"last item too costly to share", {300, 300, 300}, 800, 2, {{0, 2}, {2, 3}}},
        {"two items shared", QList<int>(20, 100), 800, 2, {{0, 8}, {6, 14}, {12, 20}}},
        {"an item over budget stands alone", {900, 100, 100}, 800, 2, {{0, 1}, {1, 3}}},
        {"a range inside the one before", {100, 100, 100, 700, 100}, 800, 2, {{0, 3}, {1, 3}, {2, 4}, {4, 5}}},
        {"no overlap", QList<int>(20, 100), 800, 0, {{0, 8}, {8, 16}, {16, 20}}},
        {"a range keeps its first item", {100, 900}, 800, 2, {{0, 1}, {1, 2}}},
    };
    // A quarter of 800 is 200. Two items of 100 fit that, so {0, 8} is followed by {6, 14}; one of
    // 300 doesn't, so nothing is shared. Each range must start later than the one before: after
    // {1, 3}, two shared items would start at 1 again, so the next starts at 2. An item over
    // budget still gets a range, or packing would never advance.
    for (const auto& c : cases)
        EXPECT_EQ(chunkRanges(c.costs, c.budget, c.overlap), c.expected) << c.name;
}
