/*
 * Checks how the text and quotes of a meeting note are tied back to numbered transcript lines.
 * evidence() looks for a quote in the cited lines and their neighbours, and in distant lines when
 * its last argument is true; insight() accepts a point only if such a quote turns up and text is
 * left once citations are removed. The other tests cover the run matching, the filter for owners
 * and dates, the removal of line numbers and the reference word sets. The evidence and insight
 * tests share one kind of fixture: a transcript of twenty lines where filler surrounds the few
 * lines that matter.
 */
#include "Meetings/Notes/MeetingNotesCitations.h"
#include "Meetings/Notes/MeetingNotesEvidence.h"
#include "Meetings/Notes/MeetingNotesExplicitValue.h"
#include "Meetings/Notes/MeetingNotesInsight.h"
#include "Meetings/Notes/MeetingNotesReferences.h"

#include "Core/Uuid.h"

#include "tests/Meetings/Notes/NotesTestLines.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace korvel;
using namespace korvel::MeetingNotesPipeline;

namespace {

// Twenty lines of filler talk, with the texts a test needs put in place.
LineMap transcript(const QMap<int, QString>& texts)
{
    // Each map key equals the number stored in its line, and numbering starts at 1. Lines without
    // a text of their own get filler, so a neighbour of a cited line exists but can't match a
    // quote by accident.
    LineMap map;
    for (int number = 1; number <= 20; ++number)
        map.insert(number, textLine(number, texts.value(number, u"filler words number %1"_qs.arg(number))));
    return map;
}

// Both ends belong to the set: range(10, 20) holds eleven numbers.
QSet<int> range(int first, int last)
{
    QSet<int> numbers;
    for (int number = first; number <= last; ++number)
        numbers.insert(number);
    return numbers;
}

} // namespace

TEST(NotesEvidence, FindsQuotesInCitedAndNeighbourLines)
{
    const LineMap lines = transcript({
        {5, u"we do"_qs},
        {6, u"the vendor contract renews in March unless we cancel it first"_qs},
        {8, u"we are ok with that"_qs},
        {10, u"alpha beta gamma delta epsilon zeta"_qs},
        {11, u"alpha beta gamma delta epsilon"_qs},
        {14, u"we we agreed to ship the release"_qs},
    });
    const QSet<int> all = range(1, 20);
    // An expected line of nullopt means that the quote must be rejected, while a number names the
    // line where it must be found, which may be a neighbour of the cited one.
    const struct {
        const char* name;
        QList<int> cited;
        const char* quote;
        QSet<int> allowed;
        std::optional<int> line;
    } cases[] = {
        {"under 8 characters, though verbatim", {5}, "we do", all, std::nullopt},
        {"9 characters pass", {8}, "we are ok", all, 8},
        {"verbatim in the next line", {5}, "contract renews in March", all, 6},
        {"6 of 10 words", {10}, "alpha beta gamma delta epsilon zeta one two three four", all, 10},
        {"5 of 10 words", {11}, "alpha beta gamma delta epsilon one two three four five", all, std::nullopt},
        {"all 4 words", {6}, "unless we cancel it", all, 6},
        {"repeated words", {14}, "we agreed to ship", all, 14},
        {"a repeated quote word", {14}, "we, we agreed to ship", all, 14},
        {"cited lines outside the excerpt", {6}, "contract renews in March", range(10, 20), std::nullopt},
        {"cited lines not in the map", {40}, "contract renews in March", all, std::nullopt},
    };
    for (const auto& c : cases) {
        // The last argument is false, so a match has to come from a cited line or one beside it.
        const std::optional<Evidence> found = evidence(c.cited, QString::fromUtf8(c.quote), c.allowed, lines, false);
        EXPECT_EQ(found ? std::optional<int>(found->line) : std::nullopt, c.line) << c.name;
    }
    // Without an allowed cited line nothing is searched, not even with `anywhere`.
    EXPECT_EQ(evidence({6}, u"alpha beta gamma delta epsilon"_qs, range(10, 20), lines, true), std::nullopt);
    EXPECT_TRUE(evidence({12}, u"alpha beta gamma delta epsilon"_qs, range(10, 20), lines, true));
}

TEST(NotesEvidence, SearchesDistantLinesOnlyForCompleteLongQuotes)
{
    const LineMap lines = transcript({
        {1, u"ship the beta to the pilot customers"_qs},
        {9, u"ship the beta to the pilot customers"_qs},
        {15, u"ship the beta to the pilot"_qs},
        {17, u"renew the cloud contract"_qs},
    });
    const QSet<int> all = range(1, 20);
    const auto lineOf = [&](const QList<int>& cited, const char* quote, bool anywhere) {
        const std::optional<Evidence> found = evidence(cited, QString::fromUtf8(quote), all, lines, anywhere);
        return found ? std::optional<int>(found->line) : std::nullopt;
    };
    // Lines 1 and 9 lie 4 from the cited line 5; the smaller number is tried first.
    EXPECT_EQ(lineOf({5}, "ship the beta to the pilot customers", true), 1);
    EXPECT_EQ(lineOf({5}, "ship the beta to the pilot customers", false), std::nullopt);
    // Line 15 holds 6 of the 7 words: enough next to a cited line, never in a distant one.
    EXPECT_EQ(lineOf({14}, "ship the beta to the pilot customers", false), 15);
    EXPECT_EQ(lineOf({12}, "beta to the pilot customers", true), 9);
    EXPECT_EQ(lineOf({18}, "renew the cloud contract", true), 17);
    EXPECT_EQ(lineOf({2}, "renew the cloud contract", true), 17);
    EXPECT_EQ(lineOf({2}, "the cloud contract", true), std::nullopt);
}

TEST(NotesEvidence, QuoteAcrossTwoLinesCitesBothLinesSegments)
{
    LineMap lines = transcript({});
    Line twelve = textLine(12, u"first we looked at it then we agreed to move"_qs);
    twelve.parts = {{u"seg-a"_qs, {0, 5}, 0}, {u"seg-b"_qs, {5, 10}, 0}};
    Line thirteen = textLine(13, u"the launch to May after all"_qs);
    thirteen.parts = {{u"seg-c"_qs, {0, 3}, 0}, {u"seg-d"_qs, {3, 6}, 0}};
    lines.insert(12, twelve);
    lines.insert(13, thirteen);

    const std::optional<Evidence> found =
        evidence({12, 13}, u"we agreed to move the launch"_qs, range(1, 20), lines, false);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->line, 12);
    EXPECT_EQ(found->lines, (QList<int>{12, 13}));
    EXPECT_EQ(found->tokens, (IndexRange{6, 10}));
    EXPECT_EQ(found->segmentIDs, (QStringList{u"seg-b"_qs, u"seg-c"_qs}));
}

TEST(NotesEvidence, NeverReadsPastALinesTokens)
{
    LineMap lines = transcript({});
    Line broken = textLine(3, u"we agreed to ship the release"_qs);
    broken.parts = {{u"seg"_qs, {0, 40}, 0}};
    lines.insert(3, broken);
    Line reversed = textLine(4, u"we agreed to ship the release"_qs);
    reversed.parts = {{u"seg"_qs, {4, 2}, 0}};
    lines.insert(4, reversed);
    EXPECT_EQ(evidence({3}, u"we agreed to ship"_qs, range(1, 20), lines, true), std::nullopt);
    EXPECT_EQ(evidence({4}, u"we agreed to ship"_qs, range(1, 20), lines, true), std::nullopt);
}

TEST(NotesEvidence, LongestRunEndsFirstAmongEquals)
{
    const QStringList needle{u"a"_qs, u"b"_qs, u"c"_qs};
    EXPECT_EQ(longestRun(needle, {u"x"_qs, u"a"_qs, u"b"_qs, u"c"_qs, u"a"_qs}), (IndexRange{1, 4}));
    // "b c" and "a b" are both runs of two, and the one that ends first in the searched list wins.
    // The result indexes that list, not the needle.
    EXPECT_EQ(longestRun(needle, {u"b"_qs, u"c"_qs, u"x"_qs, u"a"_qs, u"b"_qs}), (IndexRange{0, 2}));
    EXPECT_EQ(longestRun(needle, {u"x"_qs, u"y"_qs}), std::nullopt);
    EXPECT_EQ(longestRun({}, {u"a"_qs}), std::nullopt);
}

TEST(NotesEvidence, ExplicitValueKeepsOnlyNamedOwnersAndDates)
{
    // The value is what a note claims and the text is what was said. Quotes, spaces and a final
    // full stop around the value are dropped, and a possessive matches the plain name in both
    // directions. "Friday next" fails because its words must stand together in that order, while
    // "them", "n/a" and "Someone" fail although the text contains them, since they name nobody and
    // no date.
    const struct {
        const char* value;
        const char* text;
        std::optional<QString> expected;
    } cases[] = {
        {"Veeti", "Veeti, can you send the slides?", u"Veeti"_qs},
        {" \"by Friday.\" ", "I'll send it by Friday", u"by Friday"_qs},
        {"Anna's", "that is Anna's task", u"Anna's"_qs},
        {"Anna's", "Anna will do it", u"Anna's"_qs},
        {"Anna", "it is Anna's task", u"Anna"_qs},
        {"next Friday", "by Friday", std::nullopt},
        {"Friday next", "by Friday then next", std::nullopt},
        {"them", "send them over", std::nullopt},
        {" n/a. ", "n/a", std::nullopt},
        {"Someone", "someone will", std::nullopt},
        {"", "anything", std::nullopt},
        {"—", "— yes", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(explicitValue(QString::fromUtf8(c.value), QString::fromUtf8(c.text)), c.expected) << c.value;
}

TEST(NotesEvidence, WithoutCitationsRemovesLineNumbers)
{
    // A bracket goes only if it holds nothing but line numbers, with or without "lines" before
    // them. Lead-ins such as "as noted in" and "see notes" go with it, and so does the space left
    // before a full stop. "(2024 budget)" stays because a word follows the number.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"We ship on Friday (lines 4, 5).", "We ship on Friday."},
        {"We ship on Friday, as noted in lines [3–5].", "We ship on Friday."},
        {"Budget approved [2] .", "Budget approved."},
        {"Decided (Lines 2–3)!", "Decided!"},
        {"Moved to May (7-9); see notes [1, 2]", "Moved to May"},
        {"Keep the (2024 budget) and call 911 [tomorrow]", "Keep the (2024 budget) and call 911 [tomorrow]"},
        {"  plain text  ", "plain text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutCitations(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST(NotesEvidence, InsightNeedsTextAndAQuoteNearTheCitedLines)
{
    const LineMap lines = transcript({{4, u"we agreed to move the launch to May"_qs}});
    const QSet<int> all = range(1, 20);
    const std::optional<MeetingInsight> point =
        insight({u"Launch moves to May [4]."_qs, {4}, u"move the launch to May"_qs}, all, lines);
    ASSERT_TRUE(point);
    EXPECT_TRUE(parseUuid(point->id, false));
    // The id must be in upper case as well as a readable UUID.
    EXPECT_EQ(point->id, point->id.toUpper());
    EXPECT_EQ(point->text, u"Launch moves to May."_qs);
    EXPECT_EQ(point->segmentIDs, QStringList{u"s-4"_qs});

    // The text is only a citation, so nothing remains once it is removed, and a good quote can't
    // save the point.
    EXPECT_EQ(insight({u"[4]"_qs, {4}, u"move the launch to May"_qs}, all, lines), std::nullopt);
    EXPECT_EQ(insight({u"Launch moves"_qs, {12}, u"move the launch to May"_qs}, all, lines), std::nullopt);
}

TEST(NotesEvidence, ReferenceWordSets)
{
    // The sizes are pinned, so adding or removing a word means changing these numbers too. "cela"
    // is in both sets, "him" only in the second.
    EXPECT_EQ(references().size(), 22);
    EXPECT_EQ(backReferences().size(), 32);
    EXPECT_TRUE(references().contains(u"cela"_qs));
    EXPECT_FALSE(references().contains(u"him"_qs));
    EXPECT_TRUE(backReferences().contains(u"him"_qs));
    EXPECT_TRUE(backReferences().contains(u"cela"_qs));
}
