/*
 * Checks the rules that turn a language model's raw answer and quotes into an answer with
 * citations, or into an unanswered one. Cleaning, refusal and quote matching are tested alone
 * first, then together through validated, which depends on all three. The rest covers how a
 * passage is presented: its source label, its title on the card and its search hit. The functions
 * are called directly with fixed passages, and most rules are tables in which each row stands for
 * one edge.
 */
#include "Meetings/Questions/MeetingAnswerValidation.h"
#include "Meetings/Questions/MeetingAskModel.h"
#include "Meetings/Questions/MeetingPassageSearchHit.h"
#include "tests/Meetings/Questions/AnswerFixtures.h"
#include "tests/Meetings/Transcript/QStringPrinting.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::MeetingAnswerValidation;
using PassageKind = MeetingQuestionPassage::Kind;
using test::answerPassage;

// A marker goes together with the words that lead into it and the space it leaves, while the
// punctuation after it stays: ", as noted in passage [1, 2];" shrinks to ";". The texts pass
// through fromUtf8 because one range is written with an en dash.
TEST(MeetingAnswerValidation, CleanedAnswerDropsCitationMarkers)
{
    const struct {
        const char* answer;
        const char* cleaned;
    } cases[] = {
        {"The launch moves to May [2].", "The launch moves to May."},
        {"Approved (notes 3, 4).", "Approved."},
        {"Approved (passages 1–3) .", "Approved."},
        {"Ana sends it, as noted in passage [1, 2]; Ben agrees.", "Ana sends it; Ben agrees."},
        {"  Prices rise.  \n", "Prices rise."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cleanedAnswer(QString::fromUtf8(c.answer)), QString::fromUtf8(c.cleaned)) << c.answer;
}

// Phrases match whole words in any letter case, with a straight or a curly apostrophe. "Reno
// information" contains the letters of "no information" but not the words, so it is no refusal.
// "Unable to" counts whoever the subject is, so "Ana is unable to attend" declines while "Ana is
// unable tomorrow" does not.
TEST(MeetingAnswerValidation, DeclinesOnlyOnWholeRefusalPhrases)
{
    const struct {
        const char* answer;
        bool declines;
    } cases[] = {
        {"That was not discussed in the meetings.", true},
        {"I can’t tell from these passages.", true},
        {"There is NO INFORMATION about it [2].", true},
        {"The meetings don't mention a date.", true},
        {"We did not decide.", false},
        {"The Reno information session moves to Friday.", false},
        {"Ana is unable tomorrow, so the review moves.", false},
        {"Ana is unable to attend.", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(declines(QString::fromUtf8(c.answer)), c.declines) << c.answer;
}

// A quote matches if it is found whole after folding case and punctuation, or if a long enough run
// of its words is found. The run must reach 60 % of the quote's words and also a minimum length:
// "gamma delta epsilon names" has a run of 3 out of 4, which is 75 %, and still fails.
TEST(MeetingAnswerValidation, QuoteMatchesWholeOrByALongEnoughRun)
{
    const QString text = QStringLiteral("Well, alpha beta gamma delta epsilon were the names; a b c. Okay then.");
    const struct {
        const char* quote;
        bool matches;
    } cases[] = {
        {"alpha beta gamma delta epsilon zeta eta theta", true},              // 5 of 8: 5 >= 4.8
        {"alpha beta gamma delta epsilon zeta eta theta iota kappa", false}, // 5 of 10: 5 < 6
        {"Gamma, delta; EPSILON were", true},                                // 4 found whole, folded
        {"gamma delta epsilon names", false},                                // 4 tokens, run of 3
        {"a b", true},                                                       // "a b" has 3 characters
        {"ok", false},                                                       // under 3 characters
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quoteMatches(QString::fromUtf8(c.quote), text), c.matches) << c.quote;
    // A text without any words can support no quote.
    EXPECT_FALSE(quoteMatches(QStringLiteral("alpha beta"), QStringLiteral("…")));
}

// Evidence names passages by number from 1, so here 1 is `prices`, 2 is `memo`, and 0 and 3 are
// out of range. A citation needs a quote found in its passage; without one, the answer's words
// that are new against the question decide.
TEST(MeetingAnswerValidation, ValidatedKeepsOnlyVerifiedDistinctCitations)
{
    const MeetingQuestionPassage prices = answerPassage(u"s1"_qs, u"We raise prices by ten percent in June."_qs);
    const MeetingQuestionPassage memo =
        answerPassage(u"a1"_qs, u"Send the pricing memo to Ana on Friday."_qs, PassageKind::action, u"Action item · Ana"_qs);
    const QList<MeetingQuestionPassage> passages{prices, memo};
    const QString question = u"When do prices go up?"_qs;
    const auto answered = [](QString text, QList<MeetingQuestionPassage> citations) {
        return MeetingAnswer{std::move(text), std::move(citations), false};
    };
    // In the second row the moon landing is not in the memo, so passage 2 is dropped, and passage
    // 1 is cited once despite two good quotes. In the third, the memo holds Ana, pricing, memo and
    // Friday but not "gets", which is enough. In the fourth, June is the one new term, and a
    // single match is too weak to cite a passage. The last two rows show that a good quote saves
    // neither a refusal nor an answer left empty by cleaning.
    const struct {
        const char* name;
        QList<MeetingAnswerEvidence> evidence;
        const char* answer;
        MeetingAnswer expected;
    } cases[] = {
        {"number out of range", {{3, u"raise prices by ten percent"_qs}, {0, u"raise prices"_qs}}, "In May [3].",
         unansweredAnswer()},
        {"repeated passage cited once",
         {{1, u"raise prices by ten percent"_qs}, {2, u"the moon landing"_qs}, {1, u"in June"_qs}},
         "Prices rise in June [1].", answered(u"Prices rise in June."_qs, {prices})},
        {"60 % of new terms in one passage, no evidence", {}, "Ana gets the pricing memo Friday.",
         answered(u"Ana gets the pricing memo Friday."_qs, {memo})},
        {"one new term, though the passage holds it", {}, "Prices go up in June.", unansweredAnswer()},
        {"declines despite a quote", {{1, u"raise prices by ten percent"_qs}}, "That was not discussed.",
         unansweredAnswer()},
        {"cleans to nothing", {{1, u"raise prices by ten percent"_qs}}, " [1]", unansweredAnswer()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(validated(c.evidence, QString::fromUtf8(c.answer), passages, question), c.expected) << c.name;
}

// Gives one quote for each cited passage. For `prices` the moon landing fails and "ten percent in
// May" is the first to match, so the later "raise prices" is not used. `memo` has no evidence and
// is quoted by its whole text. Without citations the result is empty, even when the evidence would
// match.
TEST(MeetingAnswerValidation, SupportingQuotesTakeTheFirstVerifiedQuote)
{
    const MeetingQuestionPassage prices = answerPassage(u"s1"_qs, u"We raise prices by ten percent in May."_qs);
    const MeetingQuestionPassage memo = answerPassage(u"s2"_qs, u"Ana sends the memo."_qs);
    const QList<MeetingAnswerEvidence> evidence{
        {1, u"the moon landing"_qs}, {1, u"ten percent in May"_qs}, {1, u"raise prices"_qs}};
    EXPECT_EQ(supportingQuotes(evidence, {prices, memo}, {prices, memo}),
              (QList<MeetingAnswerQuote>{{prices, u"ten percent in May"_qs}, {memo, memo.text}}));
    EXPECT_TRUE(supportingQuotes(evidence, {}, {prices, memo}).isEmpty());
}

// Numbers count from 1 and positions from 0. Of {2, 2, 7, 0, 1} with three entries, 2 becomes 1,
// its repeat goes, 7 and 0 are out of range, and 1 becomes 0. The order of first mention is kept,
// not sorted.
TEST(MeetingAnswerValidation, CheckNumbersBecomeDistinctPositionsInOrder)
{
    EXPECT_EQ(confirmedPositions({2, 2, 7, 0, 1}, 3), (QList<int>{1, 0}));
    EXPECT_EQ(confirmedPositions({-1, 4}, 3), QList<int>{});
}

TEST(MeetingAnswerValidation, SourceLabelsNameTheMeetingDateAndSpeaker)
{
    test::UsEnglishDates dates;
    // Each run of line breaks in the title must become one space, so that the label stays on one
    // line.
    MeetingQuestionPassage note = answerPassage(u"p1"_qs, u"Prices rise."_qs, PassageKind::note, u"Notes"_qs);
    note.meetingTitle = u"Zephyr\nsync\r\n\nweekly"_qs;
    MeetingQuestionPassage owned = answerPassage(u"a1"_qs, u"Send it"_qs, PassageKind::action, u"Action item · Ana"_qs);
    // The label takes the name from the owner field and not from the "Action item · Ana" detail;
    // with no owner set it ends at "action item".
    owned.owner = u"Ana"_qs;
    MeetingQuestionPassage unowned = answerPassage(u"a2"_qs, u"Book a room"_qs, PassageKind::action, u"Action item"_qs);
    MeetingQuestionPassage long_ = answerPassage(u"s1"_qs, u"Hi"_qs);
    // 90 characters are cut to the first 80, with no sign of the cut.
    long_.meetingTitle = QString(90, u'x');
    EXPECT_EQ(source(note), u"Zephyr sync weekly, Mar 5, 2025, Notes"_qs);
    EXPECT_EQ(source(owned), u"Zephyr sync, Mar 5, 2025, action item owned by Ana"_qs);
    EXPECT_EQ(source(unowned), u"Zephyr sync, Mar 5, 2025, action item"_qs);
    EXPECT_EQ(source(long_), QString(80, u'x') + u", Mar 5, 2025, Ben"_qs);
}

// A part the passage lacks is left out together with its separator, but an empty meeting title
// becomes "Meeting". The start is cut to whole seconds: 125.7 gives 2:05, where rounding would
// give 2:06.
TEST(MeetingAskModel, SourceTitleShowsOnlyWhatThePassageHas)
{
    test::UsEnglishDates dates;
    MeetingQuestionPassage untitled = answerPassage(u"s1"_qs, u"Hi"_qs, PassageKind::transcript, u"You"_qs);
    untitled.meetingTitle.clear();
    untitled.start = 125.7;
    MeetingQuestionPassage bare = answerPassage(u"d1"_qs, u"Raise prices"_qs, PassageKind::decision, QString());
    EXPECT_EQ(MeetingAskModel::sourceTitle(untitled), u"Meeting · Mar 5, 2025 · 2:05 · You"_qs);
    EXPECT_EQ(MeetingAskModel::sourceTitle(bare), u"Zephyr sync · Mar 5, 2025"_qs);
}

TEST(MeetingPassageSearchHit, MapsEveryField)
{
    // The turn spans two segments; the hit carries both and targets the first.
    MeetingQuestionPassage turn = answerPassage(u"system-1"_qs, u"We raise prices."_qs);
    turn.segmentIDs = {u"system-1"_qs, u"system-2"_qs};
    turn.start = 13;
    MeetingQuestionPassage action =
        answerPassage(u"a1"_qs, u"Send the memo (Friday)"_qs, PassageKind::action, u"Action item · Ana"_qs);
    action.owner = u"Ana"_qs;
    MeetingQuestionPassage note = answerPassage(u"p1"_qs, u"Prices rise."_qs, PassageKind::note, QString());
    MeetingQuestionPassage bareTurn = answerPassage(u"system-3"_qs, u"Flat."_qs);
    bareTurn.segmentIDs.clear();

    const MeetingSearchHit hit = searchHit(turn);
    // The hit's id is the meeting's id, ":ask:" and then the passage's own id, which itself begins
    // with the meeting's id. That is why the id appears twice.
    EXPECT_EQ(hit.id, u"0B7E2A52-93D1-4C6F-A0E4-5D8C11F2B3A9:ask:0B7E2A52-93D1-4C6F-A0E4-5D8C11F2B3A9:transcript:system-1"_qs);
    EXPECT_EQ(hit.meetingID, test::kAnswerMeetingID);
    EXPECT_EQ(hit.meetingTitle, u"Zephyr sync"_qs);
    EXPECT_EQ(hit.startedAt, test::answerMeetingDate().toDateTime());
    EXPECT_EQ(hit.kind, MeetingSearchHitKind::transcript);
    EXPECT_EQ(hit.text, turn.text);
    EXPECT_EQ(hit.snippet, turn.text);
    EXPECT_EQ(hit.detail, u"Ben"_qs);
    EXPECT_EQ(hit.targetID, u"system-1"_qs);
    EXPECT_EQ(hit.segmentIDs, turn.segmentIDs);
    EXPECT_EQ(hit.timestamp, 13.0);
    EXPECT_EQ(hit.isCompleted, std::nullopt);

    // Fields that must stay unset when the passage has nothing for them. An empty speaker becomes
    // no detail rather than an empty one, and only a transcript passage with segments gets a
    // target: the note has a segment and still gets none.
    const struct {
        const char* name;
        MeetingQuestionPassage passage;
        MeetingSearchHitKind kind;
        std::optional<QString> detail;
        std::optional<QString> targetID;
    } cases[] = {
        {"action", action, MeetingSearchHitKind::action, u"Action item · Ana"_qs, std::nullopt},
        {"note with a segment and no speaker", note, MeetingSearchHitKind::note, std::nullopt, std::nullopt},
        {"transcript without segments", bareTurn, MeetingSearchHitKind::transcript, u"Ben"_qs, std::nullopt},
    };
    for (const auto& c : cases) {
        const MeetingSearchHit other = searchHit(c.passage);
        EXPECT_EQ(other.kind, c.kind) << c.name;
        EXPECT_EQ(other.detail, c.detail) << c.name;
        EXPECT_EQ(other.targetID, c.targetID) << c.name;
        EXPECT_EQ(other.timestamp, std::nullopt) << c.name;
        EXPECT_EQ(other.isCompleted, std::nullopt) << c.name;
        // A meeting id has 36 characters, so the first 37 of the passage's id are the meeting's id
        // and the colon after it.
        EXPECT_TRUE(other.id.startsWith(u"0B7E2A52-93D1-4C6F-A0E4-5D8C11F2B3A9:ask:"_qs + c.passage.id.left(37)))
            << c.name;
        EXPECT_NE(other.id, hit.id) << c.name;
    }
}
