#include "Meetings/Notes/MeetingNotesMerging.h"
#include "Meetings/Notes/MeetingNotesWordLists.h"

#include "tests/Meetings/Notes/NotesTestLines.h"

#include <gtest/gtest.h>

#include <limits>

using namespace korvel;
using namespace korvel::MeetingNotesPipeline;

namespace {

struct Spec {
    const char* task;
    std::optional<QString> owner = std::nullopt;
    std::optional<QString> dueText = std::nullopt;
    std::optional<QString> speaker = std::nullopt;
    QStringList segments = {};
    int line = 0;
    IndexRange quote = {};
};

Candidate make(const Spec& spec)
{
    Candidate candidate;
    candidate.task = QString::fromUtf8(spec.task);
    candidate.owner = spec.owner;
    candidate.dueText = spec.dueText;
    candidate.ownerSpeakerID = spec.speaker;
    candidate.segmentIDs = spec.segments;
    candidate.line = spec.line;
    candidate.quoteLine = spec.line;
    candidate.quoteTokens = spec.quote;
    candidate.lines = {spec.line};
    return candidate;
}

} // namespace

TEST(NotesMerging, WordListsHaveTheirSizes)
{
    EXPECT_EQ(smallTalk().size(), 66);
    EXPECT_EQ(commonWords().size(), 20);
    EXPECT_EQ(genericObjects().size(), 152);
    EXPECT_EQ(questionStarts().size(), 18);
}

TEST(NotesMerging, ActionLimitGrowsWithTheMeeting)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    for (const auto& [minutes, limit] : std::initializer_list<std::pair<double, int>>{
             {nan, 8}, {infinity, 8}, {0, 8}, {32, 8}, {-5, 8}, {33, 9}, {36, 9}, {60, 15}, {61, 16}, {300, 16}}) {
        EXPECT_EQ(actionLimit(minutes), limit) << minutes;
    }
}

TEST(NotesMerging, SimilarityOfTextsAndTasks)
{
    EXPECT_DOUBLE_EQ(similarity(u"the"_qs, u"a it"_qs), 1.0);
    EXPECT_DOUBLE_EQ(similarity(u"Send slides"_qs, u"the"_qs), 0.0);
    EXPECT_DOUBLE_EQ(similarity(u"Send the slides"_qs, u"Send the budget"_qs), 1.0 / 3.0);
    // Made only of the owner's and the due text's words: no task words at all.
    EXPECT_DOUBLE_EQ(taskSimilarity(make({"Tova friday", u"Tova"_qs, u"friday"_qs}), make({"Tova friday"})), 0.0);
    EXPECT_DOUBLE_EQ(taskSimilarity(make({"Send slides to Tova", u"Tova"_qs}), make({"Send slides"})), 1.0);
}

TEST(NotesMerging, MergeRulesInOrder)
{
    const QStringList a{u"a"_qs};
    const QStringList b{u"b"_qs};
    struct Case {
        const char* name;
        Spec existing;
        Spec incoming;
        bool merge;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"no content words on either side", {"do it"}, {"the"}, true},
             {"1: same wording, different speakers",
              {"Send the budget slides", std::nullopt, std::nullopt, u"you"_qs},
              {"send budget slides", std::nullopt, std::nullopt, u"speaker-1"_qs},
              true},
             {"2: close wording on the same line", {"Send budget slides", .line = 4}, {"Send budget report", .line = 4}, true},
             {"2: close wording, shared segment", {"Send budget slides", .segments = a, .line = 4},
              {"Send budget report", .segments = a, .line = 5}, true},
             {"close wording elsewhere", {"Send budget slides", .line = 4}, {"Send budget report", .line = 5}, false},
             {"3: overlapping quote", {"Book flights", .line = 7, .quote = {2, 6}},
              {"Reserve hotel rooms", .line = 7, .quote = {5, 9}}, true},
             {"3: overlapping quote, other owner", {"Book flights", u"Ann"_qs, .line = 7, .quote = {2, 6}},
              {"Reserve hotel rooms", u"Bo"_qs, .line = 7, .quote = {5, 9}}, false},
             {"3: an empty quote range never overlaps", {"Book flights", .line = 7, .quote = {2, 2}},
              {"Reserve hotel rooms", .line = 7, .quote = {0, 9}}, false},
             {"4: shared word and due overlap", {"Draft the contract", std::nullopt, u"by Friday"_qs, .line = 1},
              {"Review contract terms carefully now", std::nullopt, u"Friday noon"_qs, .line = 2}, true},
             {"due overlap without a shared task word falls through",
              {"Draft the contract", std::nullopt, u"by Friday"_qs, .line = 1},
              {"Order lunch platters", std::nullopt, u"Friday"_qs, .line = 2}, false},
             {"5: a third of the words, same owner", {"Update pricing page", u"Ann"_qs, .line = 1},
              {"Update onboarding docs", u"ann"_qs, .line = 2}, false},
             {"5: half the words, same speaker", {"Update pricing page", .speaker = u"you"_qs, .line = 1},
              {"Update pricing docs", .speaker = u"you"_qs, .line = 2}, true},
             {"6: shared segment, due overlap, same owner",
              {"Ship installer", u"Ann"_qs, u"Monday"_qs, .segments = a, .line = 1},
              {"Prepare release notes", u"Ann"_qs, u"Monday morning"_qs, .segments = a, .line = 2}, true},
             {"7: owner conflict keeps apart", {"Ship installer", u"Ann"_qs, .segments = a, .line = 1},
              {"Ship installers today", u"Bo"_qs, .segments = a, .line = 2}, false},
             {"8: shared segment and task words", {"Fix login crash", .segments = a, .line = 1},
              {"Investigate login crash reports", .segments = a, .line = 2}, true},
             {"9: resembling wording, same owner", {"Reconcile invoices", u"Ann"_qs, .segments = a, .line = 1},
              {"Reconciled invoicing", u"Ann"_qs, .segments = b, .line = 2}, true},
             {"9: unrelated wording", {"Reconcile invoices", .segments = a, .line = 1},
              {"Plan offsite", .segments = b, .line = 2}, false},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describeSameTask(make(c.existing), make(c.incoming)), c.merge);
    }
}

TEST(NotesMerging, MergedKeepsTheBaseAndFillsGaps)
{
    Candidate chunk = make({"Send the deck", std::nullopt, u"Friday"_qs, std::nullopt, {u"a"_qs}, 3});
    chunk.topic = u"Launch"_qs;
    Candidate review = make({"Send the updated launch deck to Ann", u"Ann"_qs, std::nullopt, u"speaker-2"_qs,
                             {u"b"_qs, u"a"_qs}, 5});
    review.fromReview = true;
    // The chunk candidate stays the base however heavy the review one is.
    const Candidate result = merged(review, chunk);
    EXPECT_EQ(result.task, u"Send the deck"_qs);
    EXPECT_EQ(result.topic, u"Launch"_qs);
    EXPECT_EQ(result.line, 3);
    EXPECT_EQ(result.owner, u"Ann"_qs);
    EXPECT_EQ(result.dueText, u"Friday"_qs);
    EXPECT_EQ(result.ownerSpeakerID, u"speaker-2"_qs);
    EXPECT_EQ(result.lines, (QList<int>{3, 5}));
    EXPECT_FALSE(result.fromReview);

    // Same origin: the heavier one is the base, its segments first.
    review.fromReview = false;
    const Candidate heavier = merged(make({"Send deck", .segments = {u"a"_qs}}), review);
    EXPECT_EQ(heavier.task, review.task);
    EXPECT_EQ(heavier.segmentIDs, (QStringList{u"b"_qs, u"a"_qs}));
    Candidate bothReviewed = make({"x"});
    bothReviewed.fromReview = true;
    EXPECT_TRUE(merged(bothReviewed, bothReviewed).fromReview);
    // On equal weight the existing one stays.
    EXPECT_EQ(merged(make({"Book room"}), make({"Book hall"})).task, u"Book room"_qs);
}

TEST(NotesMerging, EachCandidateJoinsTheFirstMatchingEntryOnly)
{
    const QList<Candidate> result = mergedCandidates({
        make({"Send the budget slides", .line = 1}),
        make({"Plan the offsite", .line = 2}),
        make({"Send budget slides", .line = 3}),
        make({"Send the budget slides now", .line = 4}),
        make({"Plan offsite", .line = 5}),
    });
    ASSERT_EQ(result.size(), 2);
    EXPECT_EQ(result[0].lines, (QList<int>{1, 3, 4}));
    EXPECT_EQ(result[1].lines, (QList<int>{2, 5}));
    EXPECT_TRUE(mergedCandidates({}).isEmpty());

    // The incoming candidate matches both entries but joins only the first.
    const QList<Candidate> first = mergedCandidates({
        make({"Order lunch", .segments = {u"a"_qs}, .line = 1}),
        make({"Book rooms", .segments = {u"b"_qs}, .line = 2}),
        make({"Order lunch and book rooms", .segments = {u"a"_qs, u"b"_qs}, .line = 3}),
    });
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].lines, (QList<int>{1, 3}));
    EXPECT_EQ(first[1].lines, (QList<int>{2}));
}
