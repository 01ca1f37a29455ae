#include "Meetings/Notes/MeetingNotesCandidate.h"

#include "tests/Meetings/Notes/EnglishCommitments.h"
#include "tests/Meetings/Notes/NotesTestLines.h"
#include "tests/Meetings/Transcript/SpeakerIDs.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::MeetingNotesPipeline;

namespace {

using ActionKind = MeetingActionKind;

using korvel::test::s1;
using korvel::test::s2;

struct Spoken {
    int number;
    std::optional<QString> speaker;
    const char* text;
};

// Filler lines 1 to 60 by speaker-3, with the exchange of a test put in place.
LineMap conversation(std::initializer_list<Spoken> spoken)
{
    LineMap lines;
    for (int number = 1; number <= 60; ++number)
        lines.insert(number, textLine(number, u"filler number %1"_qs.arg(number), u"speaker-3"_qs));
    for (const Spoken& s : spoken)
        lines.insert(s.number, textLine(s.number, QString::fromUtf8(s.text), s.speaker));
    return lines;
}

QSet<int> allLines()
{
    QSet<int> numbers;
    for (int number = 1; number <= 60; ++number)
        numbers.insert(number);
    return numbers;
}

MeetingNotesDraft::Action action(ActionKind kind, int line, int acceptedLine, const char* quote, const char* owner = "",
                                 const char* dueText = "", const char* task = "Send the slides")
{
    return {kind, QString::fromUtf8(task), QString::fromUtf8(owner), QString::fromUtf8(dueText), line, acceptedLine,
            QString::fromUtf8(quote)};
}

using korvel::test::english;
const MeetingCommitmentLanguage japanese(u"ja_JP"_qs);

} // namespace

TEST(NotesCandidate, RejectsKindsThatAreNoTaskAndEmptyTasks)
{
    const LineMap lines = conversation({{10, s1, "I'll send the slides tonight"}});
    for (const ActionKind kind : {ActionKind::suggestion, ActionKind::question, ActionKind::alreadyDone})
        EXPECT_EQ(candidate(action(kind, 10, 0, "I'll send the slides"), allLines(), lines, english), std::nullopt);
    EXPECT_EQ(candidate(action(ActionKind::commitment, 10, 0, "I'll send the slides", "", "", " \n "), allLines(), lines,
                        english),
              std::nullopt);
    EXPECT_TRUE(candidate(action(ActionKind::commitment, 10, 0, "I'll send the slides"), allLines(), lines, english));
}

TEST(NotesCandidate, RequestAnsweredByAnotherSpeaker)
{
    const LineMap lines = conversation({{10, s1, "Veeti, can you send the slides?"}, {11, s2, "Sure."}});
    for (const int acceptedLine : {11, 10, 0}) {
        const std::optional<Candidate> found =
            candidate(action(ActionKind::request, 10, acceptedLine, "can you send the slides", "Veeti"), allLines(), lines,
                      english);
        ASSERT_TRUE(found) << acceptedLine;
        EXPECT_EQ(found->task, u"Send the slides"_qs);
        EXPECT_EQ(found->line, 11);
        EXPECT_EQ(found->ownerSpeakerID, s2);
        EXPECT_EQ(found->lines, (QList<int>{10, 11}));
        EXPECT_EQ(found->owner, u"Veeti"_qs);
        EXPECT_EQ(found->dueText, std::nullopt);
        EXPECT_EQ(found->segmentIDs, (QStringList{u"s-10"_qs, u"s-11"_qs}));
        EXPECT_EQ(found->quote, u"can you send the slides"_qs);
        EXPECT_EQ(found->quoteLine, 10);
        EXPECT_EQ(found->quoteTokens, (IndexRange{1, 6}));
        EXPECT_TRUE(found->topic.isEmpty());
        EXPECT_FALSE(found->fromReview);
    }
    // Outside the excerpt the answer is never read.
    QSet<int> excerpt = allLines();
    excerpt.remove(11);
    EXPECT_EQ(candidate(action(ActionKind::request, 10, 11, "can you send the slides"), excerpt, lines, english),
              std::nullopt);
}

TEST(NotesCandidate, RepliesComeFromAnotherSpeakerWithinTwoLines)
{
    const auto request = action(ActionKind::request, 10, 0, "can you send the slides");
    // The requester's own "Sure." is no answer.
    EXPECT_EQ(candidate(action(ActionKind::request, 10, 11, "can you send the slides"), allLines(),
                        conversation({{10, s1, "Can you send the slides?"}, {11, s1, "Sure."}, {12, s2, "Lunch?"}}),
                        english),
              std::nullopt);
    // Two lines on, with the requester between, counts.
    const std::optional<Candidate> twoOn = candidate(
        request, allLines(),
        conversation({{10, s1, "Can you send the slides?"}, {11, s1, "And the notes."}, {12, s2, "Sure, will do."}}),
        english);
    ASSERT_TRUE(twoOn);
    EXPECT_EQ(twoOn->line, 12);
    EXPECT_EQ(twoOn->lines, (QList<int>{10, 12}));
    // Three lines on never does.
    EXPECT_EQ(candidate(request, allLines(),
                        conversation({{10, s1, "Can you send the slides?"},
                                      {11, s1, "And the notes."},
                                      {12, s1, "Both, really."},
                                      {13, s2, "Sure, will do."}}),
                        english),
              std::nullopt);
    // An unanswered request stands when its own line promises something.
    const std::optional<Candidate> selfPromised =
        candidate(action(ActionKind::request, 10, 0, "I'll help with the charts"), allLines(),
                  conversation({{10, s1, "Can you send the slides? I'll help with the charts."}}), english);
    ASSERT_TRUE(selfPromised);
    EXPECT_EQ(selfPromised->line, 10);
    EXPECT_EQ(selfPromised->ownerSpeakerID, s1);
}

TEST(NotesCandidate, QuoteLineAnsweringARequestAccepts)
{
    const LineMap lines = conversation(
        {{40, s1, "Could you book the room for Thursday?"}, {41, s2, "Yes, booking the room now for us."}});
    const std::optional<Candidate> found =
        candidate(action(ActionKind::commitment, 41, 0, "booking the room now for us", "", "Thursday"), allLines(), lines,
                  english);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->line, 41);
    EXPECT_EQ(found->ownerSpeakerID, s2);
    EXPECT_EQ(found->lines, (QList<int>{40, 41}));
    EXPECT_EQ(found->segmentIDs, (QStringList{u"s-41"_qs, u"s-40"_qs}));
    EXPECT_EQ(found->dueText, u"Thursday"_qs); // from the request line
}

TEST(NotesCandidate, PromisesAndDueDatesNearTheQuote)
{
    const LineMap lines = conversation({
        {20, s2, "Okay, I'll send the deck by Friday."},
        {22, s2, "I'll send the deck once we have the final numbers from finance by Friday"},
        {24, s1, "The team will update the roadmap next week"},
        {26, s1, "The team updated the roadmap last week"},
        {28, s1, "Veeti will send the report tomorrow"},
    });
    const struct {
        const char* name;
        MeetingNotesDraft::Action action;
        const MeetingCommitmentLanguage& language;
        bool kept;
        std::optional<QString> ownerSpeakerID;
        std::optional<QString> owner;
        std::optional<QString> dueText;
    } cases[] = {
        {"the quote is the promise", action(ActionKind::commitment, 20, 0, "I'll send the deck", "", "by Friday"), english,
         true, s2, std::nullopt, u"by Friday"_qs},
        {"a due date 8 tokens past the quote",
         action(ActionKind::commitment, 22, 0, "I'll send the deck", "", "by Friday"), english, true, s2, std::nullopt,
         std::nullopt},
        {"a future without a promise", action(ActionKind::commitment, 24, 0, "update the roadmap next week"), english, true,
         std::nullopt, std::nullopt, std::nullopt},
        {"the past", action(ActionKind::commitment, 26, 0, "updated the roadmap last week"), english, false, {}, {}, {}},
        {"a language without future", action(ActionKind::commitment, 26, 0, "updated the roadmap last week"),
         japanese, true, std::nullopt, std::nullopt, std::nullopt},
        {"an owner without an accepting line",
         action(ActionKind::commitment, 28, 0, "Veeti will send the report", "Veeti"), english, true, std::nullopt,
         u"Veeti"_qs, std::nullopt},
        {"a placeholder owner", action(ActionKind::commitment, 20, 0, "I'll send the deck", "someone"), english, true, s2,
         std::nullopt, std::nullopt},
        {"a quote not in the transcript", action(ActionKind::commitment, 20, 0, "I'll mail the budget"), english, false, {},
         {}, {}},
    };
    for (const auto& c : cases) {
        const std::optional<Candidate> found = candidate(c.action, allLines(), lines, c.language);
        ASSERT_EQ(found.has_value(), c.kept) << c.name;
        if (!found)
            continue;
        EXPECT_EQ(found->ownerSpeakerID, c.ownerSpeakerID) << c.name;
        EXPECT_EQ(found->owner, c.owner) << c.name;
        EXPECT_EQ(found->dueText, c.dueText) << c.name;
        EXPECT_EQ(found->lines, QList<int>{c.action.line}) << c.name;
    }
}

TEST(NotesCandidate, OwnerHeardOnlyOnTheAcceptingLineIsDropped)
{
    const LineMap lines =
        conversation({{10, s1, "Can you send the slides?"}, {11, s2, "Sure, Veeti will handle it."}});
    const std::optional<Candidate> found =
        candidate(action(ActionKind::request, 10, 11, "can you send the slides", "Veeti"), allLines(), lines, english);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->line, 11);
    EXPECT_EQ(found->owner, std::nullopt);
}
