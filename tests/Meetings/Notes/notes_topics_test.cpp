/*
 * Follows chunk notes on their way to titled sections. topicGroups drops repeated points and joins
 * neighbouring chunks on one topic, sections merges groups down to six, and titled asks the model
 * for better titles where vagueTitles finds the present ones wanting. The smaller helpers for
 * title clean-up, word resemblance and interleaving are tested beside the steps that depend on
 * them. Model answers are checked before use, and a failed call keeps the titles already there.
 */
#include "Meetings/Notes/MeetingNotesResemblance.h"
#include "Meetings/Notes/MeetingNotesTopics.h"

#include "tests/Meetings/Notes/InsightTexts.h"
#include "tests/Meetings/Transcript/QStringPrinting.h"
#include "tests/support/ScriptedNotesModel.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::MeetingNotesPipeline;
using korvel::test::ScriptedNotesModel;

namespace {

MeetingInsight point(const QString& text, QStringList segmentIDs = {})
{
    // The counter is shared by all tests in the process, so no two points get the same id.
    // Expectations compare texts, or reuse the same objects, instead of naming ids.
    static int counter = 0;
    return {u"P%1"_qs.arg(++counter), text, std::move(segmentIDs)};
}

QList<MeetingInsight> points(int count, const QString& prefix)
{
    QList<MeetingInsight> result;
    for (int index = 1; index <= count; ++index)
        result.append(point(u"%1 %2"_qs.arg(prefix).arg(index)));
    return result;
}

using korvel::test::texts;

QStringList titles(const QList<MeetingNoteSection>& sections)
{
    QStringList result;
    for (const MeetingNoteSection& section : sections)
        result.append(section.title);
    return result;
}

// The point texts derive from the title, for example "Status point 1", which is what the prompt
// expectations below spell out.
MeetingNoteSection section(const QString& title, int pointCount = 1)
{
    return {u"S-"_qs + title, title, points(pointCount, title + u" point"_qs)};
}

} // namespace

TEST(NotesTopics, TopicTitlesAreShortCutAndCapitalised)
{
    struct Case {
        const char* topic;
        const char* meetingTitle;
        const char* title;
    };
    // Twelve words are cut to eight. The meeting's own title is removed from the front when all of
    // it is there, so "weekly product sync:" goes, while "weekly team update" shares one word and
    // stays. A leading "about" is dropped, and so are surrounding quotes and punctuation; a topic
    // made of nothing else becomes empty.
    for (const Case& c : {
             Case{"alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima", "Review",
                  "Alpha bravo charlie delta echo foxtrot golf hotel"},
             Case{"weekly product sync: android crash hotfix", "Weekly Product Sync", "Android crash hotfix"},
             Case{"weekly team update", "Weekly Product Sync", "Weekly team update"},
             Case{"about the budget", "Planning", "The budget"},
             Case{"Meeting", "Planning", "Meeting"},
             Case{"  \"roadmap\" .", "Planning", "Roadmap"},
             Case{" … !? -- ", "Planning", ""},
             Case{"", "Planning", ""},
         }) {
        SCOPED_TRACE(c.topic);
        EXPECT_EQ(topicTitle(QString::fromUtf8(c.topic), QString::fromUtf8(c.meetingTitle)),
                  QString::fromUtf8(c.title));
    }
}

TEST(NotesTopics, RepeatedPointsAreDroppedAcrossChunks)
{
    struct Case {
        const char* name;
        MeetingInsight later;
        bool kept;
    };
    const MeetingInsight earlier = point(u"alpha bravo charlie"_qs, {u"s-1"_qs});
    // The later point shares two of its three words with the earlier one. That makes it a repeat
    // if both come from segment s-1, but not if the segments differ. With all three earlier words
    // present, it is a repeat whatever the segments.
    for (const Case& c : {
             Case{"half the words and a shared segment", point(u"alpha bravo delta"_qs, {u"s-1"_qs}), false},
             Case{"half the words, other segments", point(u"alpha bravo delta"_qs, {u"s-2"_qs}), true},
             Case{"most of the words", point(u"alpha bravo charlie delta"_qs, {u"s-9"_qs}), false},
         }) {
        SCOPED_TRACE(c.name);
        const QList<TopicGroup> groups =
            topicGroups({{u"Plan"_qs, {earlier}}, {u"Plan"_qs, {c.later}}}, {});
        ASSERT_EQ(groups.size(), 1);
        // A chunk whose last point is dropped disappears from the group instead of staying as an
        // empty list.
        EXPECT_EQ(groups[0].chunks.size(), c.kept ? 2 : 1);
    }

    // Both points sit in one chunk and count as repeats of each other, so the first is kept.
    const QList<TopicGroup> wordless = topicGroups({{u"Plan"_qs, {point(u"OK."_qs), point(u"So it is."_qs)}}}, {});
    ASSERT_EQ(wordless.size(), 1);
    EXPECT_EQ(texts(wordless[0].chunks[0]), QStringList{u"OK."_qs});
}

TEST(NotesTopics, NeighbouringChunksAboutOneTopicFormAGroup)
{
    const QSet<QString> ignoring{u"roadmap"_qs};
    // The untitled third chunk joins the group before it, giving that group three chunks under its
    // first title. "Hiring" has no points and forms no group. The last two share just "roadmap",
    // which is ignored, so they stay apart.
    const QList<ChunkNotes> chunks{
        {u"Pricing plan"_qs, {point(u"annual price stays"_qs)}},
        {u"Pricing plan update"_qs, {point(u"discount for schools"_qs)}},
        {QString(), {point(u"invoices move to the new system"_qs)}},
        {u"Hiring"_qs, {}},
        {u"Roadmap"_qs, {point(u"mobile release slips"_qs)}},
        {u"Roadmap hiring"_qs, {point(u"two engineers join"_qs)}},
    };
    const QList<TopicGroup> groups = topicGroups(chunks, ignoring);
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].title, u"Pricing plan"_qs);
    EXPECT_EQ(groups[0].chunks.size(), 3);
    EXPECT_EQ(groups[1].title, u"Roadmap"_qs);
    EXPECT_EQ(groups[2].title, u"Roadmap hiring"_qs);

    struct Case {
        const char* a;
        const char* b;
        bool similar;
    };
    // With "roadmap" ignored, the first title has no words left to match. One word in common is
    // enough when it is the whole of one title, but not when both titles have two; two in common
    // out of three is enough again.
    for (const Case& c : {Case{"Roadmap", "Roadmap pricing", false}, Case{"Pricing", "Pricing plans", true},
                          Case{"Pricing tiers", "Pricing plans", false},
                          Case{"Pricing tiers annual", "Pricing tiers monthly", true}, Case{"", "Pricing", false}}) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(similarTopics(QString::fromUtf8(c.a), QString::fromUtf8(c.b), ignoring), c.similar);
    }
}

TEST(NotesTopics, ResemblanceIsTheDiceCoefficientOfContentWordTrigrams)
{
    EXPECT_DOUBLE_EQ(resemblance(u"budget"_qs, u"Budgets"_qs), 1.0);
    // "pricing" gives pri, ric, ici, cin, ing and "price" gives pri, ric, ice. Two are shared, so
    // 2 × 2 / (5 + 3) = 0.5.
    EXPECT_DOUBLE_EQ(resemblance(u"pricing"_qs, u"price"_qs), 0.5);
    EXPECT_DOUBLE_EQ(resemblance(u"cat"_qs, u"the cat"_qs), 1.0);
    EXPECT_DOUBLE_EQ(resemblance(u"alpha"_qs, u"zulu"_qs), 0.0);
    // A stopword leaves no trigrams on either side. The result is 0 even for equal texts, not a
    // division by zero.
    EXPECT_DOUBLE_EQ(resemblance(u"the"_qs, u"the"_qs), 0.0);
    EXPECT_EQ(trigrams(u"Zoë"_qs), QSet<QString>{u"zoe"_qs});
}

TEST(NotesTopics, SectionsMergeTheMostAlikeNeighboursDownToSix)
{
    // Nine single-point groups that resemble nothing: the earliest cheapest pair merges first.
    QList<TopicGroup> nine;
    for (const char* title : {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel", "India"})
        nine.append({QString::fromUtf8(title), {{point(QString::fromUtf8(title) + u" point"_qs)}}});
    // Nine groups need three merges to reach six: Alpha with Bravo, Charlie with Delta, Echo with
    // Foxtrot. A merged pair costs more than two untouched groups, so Charlie doesn't join Alpha.
    // With equal point counts the first title stays.
    const QList<MeetingNoteSection> six = sections(nine, {}, u"en_US"_qs);
    EXPECT_EQ(titles(six), QStringList({u"Alpha"_qs, u"Charlie"_qs, u"Echo"_qs, u"Golf"_qs, u"Hotel"_qs,
                                        u"India"_qs}));
    EXPECT_EQ(texts(six[0].points), QStringList({u"Alpha point"_qs, u"Bravo point"_qs}));

    // Alike titles outweigh their points; the merged group takes the busier title and keeps
    // five points, every chunk giving its first before any gives a second.
    const QList<TopicGroup> seven{
        {u"Alpha"_qs, {points(1, u"a"_qs)}},
        {u"Bravo"_qs, {points(1, u"b"_qs)}},
        {u"Hiring plan"_qs, {points(2, u"h"_qs)}},
        {u"Hiring plans update"_qs, {points(5, u"u"_qs)}},
        {QString(), {points(1, u"c"_qs)}},
        {u"Delta"_qs, {points(1, u"d"_qs)}},
        {u"Echo"_qs, {points(1, u"e"_qs)}},
    };
    // One merge is needed here, and it takes the two hiring groups. Their points are picked as h
    // 1, u 1, h 2, u 2, u 3 and then listed chunk by chunk. The untitled group gets the title
    // "Notes".
    const QList<MeetingNoteSection> merged = sections(seven, {}, u"en_US"_qs);
    EXPECT_EQ(titles(merged), QStringList({u"Alpha"_qs, u"Bravo"_qs, u"Hiring plans update"_qs, u"Notes"_qs,
                                           u"Delta"_qs, u"Echo"_qs}));
    EXPECT_EQ(texts(merged[2].points), QStringList({u"h 1"_qs, u"h 2"_qs, u"u 1"_qs, u"u 2"_qs, u"u 3"_qs}));
    EXPECT_NE(merged[0].id, merged[1].id);
    // The length of a UUID written without braces.
    EXPECT_EQ(merged[0].id.size(), 36);
}

TEST(NotesTopics, InterleavingTakesEveryListsItemsInTurn)
{
    const QList<QList<MeetingInsight>> lists{points(4, u"a"_qs), points(1, u"b"_qs), points(3, u"c"_qs)};
    // The first turn takes a 1, b 1 and c 1, the second a 2 and c 2, which fills the limit of
    // five. Turns decide what is chosen; the output still lists each source together and in order.
    EXPECT_EQ(texts(interleaved(lists, 5)), QStringList({u"a 1"_qs, u"a 2"_qs, u"b 1"_qs, u"c 1"_qs, u"c 2"_qs}));
    EXPECT_EQ(texts(interleaved(lists, 20)).size(), 8);
    EXPECT_TRUE(interleaved(lists, 0).isEmpty());
}

TEST(NotesTopics, VagueTitlesSayNothingRepeatOrHaveNoPoints)
{
    const QStringList oneOnOne = sectionHints(MeetingNoteTemplate::oneOnOne);
    // Results are positions in the list, counted from 0. "Updates" is vague on its own but
    // accepted when the template's hints are passed in, and then a second "updates" fails as a
    // repeat.
    EXPECT_EQ(vagueTitles({section(u"Updates"_qs)}, u"Team sync"_qs, {}), QList<int>{0});
    EXPECT_EQ(vagueTitles({section(u"Updates"_qs)}, u"Team sync"_qs, oneOnOne), QList<int>{});
    EXPECT_EQ(vagueTitles({section(u"Updates"_qs), section(u"updates"_qs)}, u"Team sync"_qs, oneOnOne),
              QList<int>{1});
    // Position 0 merely repeats the meeting title, 1 has no points, and 2 adds just "status" to a
    // word of the meeting title. "Hiring" is specific enough.
    EXPECT_EQ(vagueTitles({section(u"Pricing review"_qs), section(u"Budget"_qs, 0), section(u"Pricing status"_qs),
                           section(u"Hiring"_qs)},
                          u"Pricing review"_qs, {}),
              QList<int>({0, 1, 2}));
}

TEST(NotesTopics, TitledAsksOnlyForVagueSectionsAndChecksEveryAnswer)
{
    const QList<MeetingNoteSection> clear{section(u"Hiring"_qs), section(u"Budget"_qs)};
    ScriptedNotesModel quiet;
    EXPECT_EQ(titled(clear, u"Team sync"_qs, MeetingNoteTemplate::general, u"English"_qs, quiet, {}), clear);
    EXPECT_TRUE(quiet.calls().isEmpty());

    // Two sections will be asked about: "Status" as number 1 and "Team sync update" as number 2.
    // "Empty" has no points to describe, so it keeps its title and is listed among the other
    // sections.
    const QList<MeetingNoteSection> given{section(u"Hiring"_qs), section(u"Status"_qs, 2), section(u"Empty"_qs, 0),
                                          section(u"Team sync update"_qs)};
    struct Case {
        const char* name;
        QList<MeetingNotesRewrite> answer;
        QStringList titles;
    };
    const QStringList unchanged = titles(given);
    // Answer numbers count the asked sections, so 2 changes the fourth title. Numbers 0 and 3
    // match nothing. A new title must not repeat another section's, including one accepted just
    // before, and must not be vague itself. When a number comes twice the later entry wins.
    for (const Case& c : {
             Case{"accepted, citation removed", {{1, u"Android crash hotfix [3]"_qs}, {2, u"Annual pricing test"_qs}},
                  {u"Hiring"_qs, u"Android crash hotfix"_qs, u"Empty"_qs, u"Annual pricing test"_qs}},
             Case{"eight words", {{1, u"one two three four five six seven eight"_qs}}, unchanged},
             Case{"another section's words", {{1, u"hiring"_qs}}, unchanged},
             Case{"the same words twice", {{1, u"Crash fix"_qs}, {2, u"crash fix"_qs}},
                  {u"Hiring"_qs, u"Crash fix"_qs, u"Empty"_qs, u"Team sync update"_qs}},
             Case{"still vague", {{1, u"Team status update"_qs}}, unchanged},
             Case{"out of range", {{0, u"Crash fix"_qs}, {3, u"Crash fix"_qs}}, unchanged},
             Case{"a later entry replaces", {{1, u"Crash fix"_qs}, {1, u"Android hotfix"_qs}},
                  {u"Hiring"_qs, u"Android hotfix"_qs, u"Empty"_qs, u"Team sync update"_qs}},
         }) {
        SCOPED_TRACE(c.name);
        ScriptedNotesModel model;
        model.script(MeetingNotesCall::titles, c.answer);
        const QList<MeetingNoteSection> result =
            titled(given, u"Team sync"_qs, MeetingNoteTemplate::general, u"English"_qs, model, {});
        EXPECT_EQ(titles(result), c.titles);
        // Retitling must leave the points alone, whether the answer was accepted or not.
        EXPECT_EQ(result[1].points, given[1].points);
        ASSERT_EQ(model.calls().size(), 1);
    }

    ScriptedNotesModel model;
    model.script(MeetingNotesCall::titles, QList<MeetingNotesRewrite>{});
    titled(given, u"Team sync"_qs, MeetingNoteTemplate::general, u"Danish"_qs, model, {});
    // The prompt lists the titles that stay, so the model can avoid them, and joins each asked
    // section's points with slashes. The output language appears in the instructions.
    EXPECT_EQ(model.calls()[0].prompt, u"Meeting title: Team sync\n"
                                       "Other sections: Hiring; Empty\n"
                                       "Section [1] points: Status point 1 / Status point 2\n"
                                       "Section [2] points: Team sync update point 1"_qs);
    EXPECT_TRUE(model.calls()[0].instructions.startsWith(
        u"Give each numbered section of meeting notes a specific title of 2 to 5 words in Danish that names what "
        "its points are about, such as \"Android crash hotfix\" or \"Annual pricing test\"."_qs));
}

TEST(NotesTopics, TitledKeepsTitlesWhenTheCallFailsAndPassesCancellationOn)
{
    const QList<MeetingNoteSection> given{section(u"Status"_qs)};
    ScriptedNotesModel failing;
    // Titles are an improvement and not a requirement, so a failed call returns the sections as
    // given.
    failing.script(MeetingNotesCall::titles, MeetingNotesError::unavailable);
    EXPECT_EQ(titled(given, u"Sync"_qs, MeetingNoteTemplate::general, u"English"_qs, failing, {}), given);

    CancellationSource source;
    ScriptedNotesModel cancelled;
    // The call fails with an ordinary error after the token was cancelled. Keeping the old titles
    // would hide the cancellation, so Cancelled is expected instead.
    cancelled.respondWith(MeetingNotesCall::titles, [&](const ScriptedNotesModel::Call&) -> ScriptedNotesModel::Answer {
        source.cancel();
        return MeetingNotesError::other;
    });
    EXPECT_THROW(titled(given, u"Sync"_qs, MeetingNoteTemplate::general, u"English"_qs, cancelled, source.token()),
                 Cancelled);
    ScriptedNotesModel throwing;
    // Here the model call throws Cancelled itself, with no cancelled token involved, and it must
    // pass through as well.
    throwing.script(MeetingNotesCall::titles, std::make_exception_ptr(Cancelled()));
    EXPECT_THROW(titled(given, u"Sync"_qs, MeetingNoteTemplate::general, u"English"_qs, throwing, {}), Cancelled);
}
