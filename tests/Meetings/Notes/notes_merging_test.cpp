/*
 * Checks how task candidates taken from a meeting are compared and joined, without a model or
 * server. The tests climb in layers: similarity scores first, then the yes-or-no decision on a
 * pair, then the merging of one pair, then the folding of a whole list, so a break low down tends
 * to show in the tests above it too. Candidates come from a small chaining builder, which lets a
 * case name just the fields its rule depends on and leave the others at their defaults.
 */
#include "Meetings/Notes/MeetingNotesMerging.h"
#include "Meetings/Notes/MeetingNotesWordLists.h"

#include "tests/Meetings/Notes/NotesTestLines.h"

#include <gtest/gtest.h>

#include <limits>

using namespace korvel;
using namespace korvel::MeetingNotesPipeline;

namespace {

// A candidate on one line, quoting on that line.
struct Make {
    Candidate candidate;

    // Explicit, so a bare string never turns into a builder by accident; makeCandidate serves the
    // cases that need a task and nothing else.
    explicit Make(const char* task) { candidate.task = QString::fromUtf8(task); }
    Make& owner(const QString& value) { candidate.owner = value; return *this; }
    Make& due(const QString& value) { candidate.dueText = value; return *this; }
    Make& speaker(const QString& value) { candidate.ownerSpeakerID = value; return *this; }
    Make& segments(const QStringList& value) { candidate.segmentIDs = value; return *this; }
    Make& line(int value)
    {
        // The three line fields move together, because the merge rules look at both the place of a
        // candidate and the line its quote ranges count on. Setting one alone would describe a
        // candidate that quotes from somewhere else.
        candidate.line = candidate.quoteLine = value;
        candidate.lines = {value};
        return *this;
    }
    Make& quote(IndexRange value) { candidate.quoteTokens = value; return *this; }
    // Implicit on purpose: a finished chain can stand wherever a Candidate is expected, as in the
    // case tables. It hands out a copy, so the temporary builder may die at the end of the
    // expression.
    operator Candidate() const { return candidate; }
};

Candidate makeCandidate(const char* task) { return Make(task); }

} // namespace

TEST(NotesMerging, WordListsHaveTheirSizes)
{
    // The counts are exact, so adding or removing a word in one of these lists needs its number
    // changed here too.
    EXPECT_EQ(smallTalk().size(), 66);
    EXPECT_EQ(commonWords().size(), 20);
    EXPECT_EQ(genericObjects().size(), 152);
    EXPECT_EQ(questionStarts().size(), 18);
}

TEST(NotesMerging, ActionLimitGrowsWithTheMeeting)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The values fit one action per four minutes, rounded up and held between 8 and 16: 33 / 4 =
    // 8.25 gives 9, 60 / 4 gives 15, 61 / 4 = 15.25 gives 16. NaN, infinity, zero and negative
    // lengths land on the lower bound, infinity included, rather than on the upper one.
    for (const auto& [minutes, limit] : std::initializer_list<std::pair<double, int>>{
             {nan, 8}, {infinity, 8}, {0, 8}, {32, 8}, {-5, 8}, {33, 9}, {36, 9}, {60, 15}, {61, 16}, {300, 16}}) {
        EXPECT_EQ(actionLimit(minutes), limit) << minutes;
    }
}

TEST(NotesMerging, SimilarityOfTextsAndTasks)
{
    // Neither text has a content word left, and two such texts count as equal. With words on one
    // side only, as in the next check, the score is 0.
    EXPECT_DOUBLE_EQ(similarity(u"the"_qs, u"a it"_qs), 1.0);
    EXPECT_DOUBLE_EQ(similarity(u"Send slides"_qs, u"the"_qs), 0.0);
    // Shared words over distinct words: "send" is common, and "send", "slides" and "budget" make
    // three.
    EXPECT_DOUBLE_EQ(similarity(u"Send the slides"_qs, u"Send the budget"_qs), 1.0 / 3.0);
    // Made only of the owner's and the due text's words: no task words at all.
    EXPECT_DOUBLE_EQ(taskSimilarity(Make("Tova friday").owner(u"Tova"_qs).due(u"friday"_qs), makeCandidate("Tova friday")), 0.0);
    // The owner's name is taken out before comparing, which leaves "send" and "slides" on both
    // sides. Counted as a task word, "Tova" would pull the score down to 2 / 3.
    EXPECT_DOUBLE_EQ(taskSimilarity(Make("Send slides to Tova").owner(u"Tova"_qs), makeCandidate("Send slides")), 1.0);
}

TEST(NotesMerging, MergeRulesInOrder)
{
    const QStringList a{u"a"_qs};
    const QStringList b{u"b"_qs};
    struct Case {
        const char* name;
        Candidate existing;
        Candidate incoming;
        bool merge;
    };
    // The number in a name is the rule the row aims at. Only the final answer is compared, so a
    // row must not satisfy an earlier rule by chance; the rule 3 tasks, for instance, have no word
    // in common. There the ranges {2, 6} and {5, 9} meet at token 5, while {2, 2} lies inside {0,
    // 9} and still holds no token.
    for (const Case& c : std::initializer_list<Case>{
             {"no content words on either side", makeCandidate("do it"), makeCandidate("the"), true},
             {"1: same wording, different speakers", Make("Send the budget slides").speaker(u"you"_qs),
              Make("send budget slides").speaker(u"speaker-1"_qs), true},
             {"2: close wording on the same line", Make("Send budget slides").line(4),
              Make("Send budget report").line(4), true},
             {"2: close wording, shared segment", Make("Send budget slides").segments(a).line(4),
              Make("Send budget report").segments(a).line(5), true},
             {"little common wording elsewhere", Make("Order budget slides").line(4), Make("Review budget report").line(5),
              false},
             {"3: overlapping quote", Make("Book flights").line(7).quote({2, 6}),
              Make("Reserve hotel rooms").line(7).quote({5, 9}), true},
             {"3: overlapping quote, other owner", Make("Book flights").owner(u"Ann"_qs).line(7).quote({2, 6}),
              Make("Reserve hotel rooms").owner(u"Bo"_qs).line(7).quote({5, 9}), false},
             {"3: an empty quote range never overlaps", Make("Book flights").line(7).quote({2, 2}),
              Make("Reserve hotel rooms").line(7).quote({0, 9}), false},
             {"4: shared word and due overlap", Make("Draft the contract").due(u"by Friday"_qs).line(1),
              Make("Review contract terms carefully now").due(u"Friday noon"_qs).line(2), true},
             {"due overlap without a shared task word falls through",
              Make("Draft the contract").due(u"by Friday"_qs).line(1),
              Make("Order lunch platters").due(u"Friday"_qs).line(2), false},
             {"5: half the words, same owner", Make("Fix it").owner(u"Ann"_qs).line(1),
              Make("Fix documentation").owner(u"ann"_qs).line(2), true},
             {"5: half the words, same speaker", Make("Fix it").speaker(u"you"_qs).line(1),
              Make("Fix documentation").speaker(u"you"_qs).line(2), true},
             {"half the words, no owner", Make("Fix it").line(1), Make("Fix documentation").line(2), false},
             {"6: shared segment, due overlap, same owner",
              Make("Ship installer").owner(u"Ann"_qs).due(u"Monday"_qs).segments(a).line(1),
              Make("Prepare release notes").owner(u"Ann"_qs).due(u"Monday morning"_qs).segments(a).line(2), true},
             {"7: owner conflict keeps apart", Make("Ship installer").owner(u"Ann"_qs).line(1),
              Make("Ship the installer builds").owner(u"Bo"_qs).line(2), false},
             {"without the conflict they resemble", Make("Ship installer").owner(u"Ann"_qs).line(1),
              Make("Ship the installer builds").line(2), true},
             {"8: shared segment and task words apart from the owner's",
              Make("Fix login crash for Morgan Ames Lindqvist Oduya Brandt")
                  .owner(u"Morgan Ames Lindqvist Oduya Brandt"_qs)
                  .segments(a)
                  .line(1),
              Make("Fix login crash").segments(a).line(2), true},
             {"9: resembling wording, same owner", Make("Reconcile invoices").owner(u"Ann"_qs).segments(a).line(1),
              Make("Reconciled invoicing").owner(u"Ann"_qs).segments(b).line(2), true},
             {"9: unrelated wording", Make("Reconcile invoices").segments(a).line(1),
              Make("Plan offsite").segments(b).line(2), false},
         }) {
        // Names the row in a failure, which would otherwise show just two booleans.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describeSameTask(c.existing, c.incoming), c.merge);
    }
}

TEST(NotesMerging, MergedKeepsTheBaseAndFillsGaps)
{
    // Has the topic and due text but no owner or speaker, the gaps that the candidate below can
    // fill.
    Candidate chunk = Make("Send the deck").due(u"Friday"_qs).segments({u"a"_qs}).line(3);
    chunk.topic = u"Launch"_qs;
    Candidate review = Make("Send the updated launch deck to Ann")
                           .owner(u"Ann"_qs)
                           .speaker(u"speaker-2"_qs)
                           .segments({u"b"_qs, u"a"_qs})
                           .line(5);
    review.fromReview = true;
    // The chunk candidate stays the base however heavy the review one is.
    const Candidate result = merged(review, chunk);
    EXPECT_EQ(result.task, u"Send the deck"_qs);
    EXPECT_EQ(result.topic, u"Launch"_qs);
    EXPECT_EQ(result.line, 3);
    // Empty in the base, so taken from the other candidate; the due text was already there and
    // stays.
    EXPECT_EQ(result.owner, u"Ann"_qs);
    EXPECT_EQ(result.dueText, u"Friday"_qs);
    EXPECT_EQ(result.ownerSpeakerID, u"speaker-2"_qs);
    EXPECT_EQ(result.lines, (QList<int>{3, 5}));
    EXPECT_FALSE(result.fromReview);

    // Same origin: the heavier one is the base, its segments first.
    review.fromReview = false;
    // The order of the segments shows which candidate was the base: "b" comes first as in the
    // review one, and the shared "a" is not repeated.
    const Candidate heavier = merged(Make("Send deck").segments({u"a"_qs}), review);
    EXPECT_EQ(heavier.task, review.task);
    EXPECT_EQ(heavier.segmentIDs, (QStringList{u"b"_qs, u"a"_qs}));
    Candidate bothReviewed = makeCandidate("x");
    bothReviewed.fromReview = true;
    // The flag survives only here, where both sides carry it; one chunk candidate in the pair
    // clears it.
    EXPECT_TRUE(merged(bothReviewed, bothReviewed).fromReview);
    // On equal weight the existing one stays.
    EXPECT_EQ(merged(makeCandidate("Book room"), makeCandidate("Book hall")).task, u"Book room"_qs);
}

TEST(NotesMerging, EachCandidateJoinsTheFirstMatchingEntryOnly)
{
    const QList<Candidate> result = mergedCandidates({
        Make("Send the budget slides").line(1),
        Make("Plan the offsite").line(2),
        Make("Send budget slides").line(3),
        Make("Send the budget slides now").line(4),
        Make("Plan offsite").line(5),
    });
    ASSERT_EQ(result.size(), 2);
    EXPECT_EQ(result[0].lines, (QList<int>{1, 3, 4}));
    EXPECT_EQ(result[1].lines, (QList<int>{2, 5}));
    EXPECT_TRUE(mergedCandidates({}).isEmpty());

    // The incoming candidate matches both entries but joins only the first.
    const QList<Candidate> first = mergedCandidates({
        Make("Order lunch").segments({u"a"_qs}).line(1),
        Make("Book rooms").segments({u"b"_qs}).line(2),
        Make("Order lunch and book rooms").segments({u"a"_qs, u"b"_qs}).line(3),
    });
    // Still two entries: a candidate that resembles both does not pull them together into one.
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].lines, (QList<int>{1, 3}));
    EXPECT_EQ(first[1].lines, (QList<int>{2}));
}
