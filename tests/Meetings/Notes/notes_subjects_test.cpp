/*
 * Checks how action items are cleaned up after extraction. lacksSubject spots English tasks that
 * don't say what they are about, withSubjects asks the model to rewrite those from the transcript
 * lines around them, and withoutMissingSubjects drops the ones that still fail. filteredActions
 * then removes vague tasks, merges duplicates and applies a limit. A rewrite is accepted only
 * after several checks against the original and the lines, and a model error leaves the items as
 * they were.
 */
#include "Meetings/Notes/MeetingNotesSubjects.h"

#include "tests/Meetings/Notes/NotesTestLines.h"
#include "tests/support/ScriptedNotesModel.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::MeetingNotesPipeline;
using korvel::test::ScriptedNotesModel;

namespace {

// The text doubles as the id, so after a merge a test can tell which of the two items survived.
MeetingActionItem item(const char* text, QStringList segments = {}, std::optional<QString> owner = std::nullopt,
                       std::optional<QString> due = std::nullopt, std::optional<QString> speaker = std::nullopt)
{
    MeetingActionItem result;
    result.id = QString::fromUtf8(text);
    result.text = QString::fromUtf8(text);
    result.segmentIDs = std::move(segments);
    result.owner = std::move(owner);
    result.dueText = std::move(due);
    result.ownerSpeakerID = std::move(speaker);
    return result;
}

QStringList texts(const QList<MeetingActionItem>& items)
{
    QStringList result;
    for (const MeetingActionItem& entry : items)
        result.append(entry.text);
    return result;
}

LineMap questionnaireLines()
{
    return lineMap({textLine(1, u"Opening remarks."_qs, u"Ann"_qs),
                    textLine(2, u"Tova needs the security questionnaire answers."_qs, u"Ann"_qs),
                    textLine(3, u"I'll send the completed answers to Tova."_qs, u"Bo"_qs),
                    textLine(4, u"Great."_qs, u"Ann"_qs)});
}

} // namespace

TEST(NotesSubjects, LacksSubject)
{
    struct Case {
        const char* text;
        const char* locale;
        bool lacks;
    };
    // Just English is judged, whatever the case or region of the locale, so the German row gives
    // false for the same text. Recipients, pronouns and dates don't count as a subject: "to Tova",
    // "me" and "by Friday" leave a task lacking, while "the budget" settles it. A lone verb gives
    // false because there is no object to judge. "You" matters by position: after the verb it is a
    // recipient, at the start it is not. Quotation marks and closing punctuation don't hide a
    // word.
    for (const Case& c : std::initializer_list<Case>{
             {"Send the completed answers to Tova", "en_US", true},
             {"Send the completed answers to Tova", "EN", true},
             {"Send the completed answers to Tova", "de_DE", false},
             {"Send the report to Tova and the budget", "en", false},
             {"Send the budget", "en", false},
             {"Call me tomorrow", "en", true},
             {"Send you the slides", "en", true},
             {"You send the slides", "en", false},
             {"Share it with her.", "en", true},
             {"Send", "en", false},
             {"Send ...", "en", false},
             {"Forward the “final” draft!", "en", true},
             {"Send the draft to Tova by Friday", "en", true},
         }) {
        EXPECT_EQ(lacksSubject(QString::fromUtf8(c.text), QString::fromUtf8(c.locale)), c.lacks)
            << c.text << " " << c.locale;
    }
}

TEST(NotesSubjects, RewritesNamingTheSubjectFromTheLines)
{
    const LineMap lines = questionnaireLines();
    const QList<MeetingActionItem> items{item("Send the completed answers to Tova", {u"s-3"_qs}, u"Bo"_qs),
                                         item("Book the venue", {u"s-1"_qs})};
    ScriptedNotesModel model;
    // Only the first item lacks a subject, so the prompt holds one task and the answer numbered 2
    // matches nothing, which leaves "Book the venue" alone. The citation [3] is stripped from the
    // accepted rewrite.
    model.script(MeetingNotesCall::subjects,
                 QList<MeetingNotesRewrite>{{2, u"Book the big venue"_qs},
                                            {1, u"Send the completed security questionnaire answers to Tova [3]"_qs}});
    const QList<MeetingActionItem> result = withSubjects(items, lines, u"English"_qs, u"en_US"_qs, model, {});
    EXPECT_EQ(texts(result), (QStringList{u"Send the completed security questionnaire answers to Tova"_qs,
                                          u"Book the venue"_qs}));
    const auto calls = model.calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].prompt, u"[1] Task: Send the completed answers to Tova\n"
                               "  Ann: \"Opening remarks.\"\n"
                               "  Ann: \"Tova needs the security questionnaire answers.\"\n"
                               "  Bo: \"I'll send the completed answers to Tova.\""_qs);
    EXPECT_TRUE(calls[0].instructions.contains(u"rewrite it in English so that it names its subject"_qs));

    // Nothing lacks a subject: no call.
    ScriptedNotesModel unused;
    // A model without scripted answers serves both calls below: one item already has its subject,
    // and German is not checked at all.
    EXPECT_EQ(withSubjects({items[1]}, lines, u"English"_qs, u"en"_qs, unused, {}), QList<MeetingActionItem>{items[1]});
    EXPECT_EQ(withSubjects(items, lines, u"German"_qs, u"de"_qs, unused, {}), items);
    EXPECT_TRUE(unused.calls().isEmpty());
}

TEST(NotesSubjects, RejectedRewrites)
{
    const LineMap lines = questionnaireLines();
    const MeetingActionItem original = item("Send the completed answers to Tova", {u"s-3"_qs}, u"Bo"_qs);
    struct Case {
        const char* name;
        const char* rewrite;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"empty after citations", " (lines 2–3) "},
             {"19 words", "Send the completed security questionnaire answers to Tova one two three four five six seven "
                          "eight nine ten eleven"},
             {"nothing added", "Send the answers to Tova"},
             {"a token the lines lack", "Send the completed pricing answers to Tova"},
             {"still no subject", "Send the completed answers to Tova needs"},
             {"keeps under half the words", "Tova needs security questionnaire"},
         }) {
        SCOPED_TRACE(c.name);
        ScriptedNotesModel model;
        model.script(MeetingNotesCall::subjects, QList<MeetingNotesRewrite>{{1, QString::fromUtf8(c.rewrite)}});
        EXPECT_EQ(withSubjects({original}, lines, u"English"_qs, u"en"_qs, model, {}).first().text, original.text);
    }
}

TEST(NotesSubjects, OnlyTwelveAskedAndFailuresKeepTheItems)
{
    QList<MeetingActionItem> items;
    // One item more than a single request takes. There is no second call for the rest, so item 13
    // keeps its text.
    for (int number = 1; number <= 13; ++number)
        items.append(item("Send the answers to Tova"));
    ScriptedNotesModel model;
    model.script(MeetingNotesCall::subjects, QList<MeetingNotesRewrite>{});
    // The items have no segments and the line map is empty, yet the tasks are still sent.
    withSubjects(items, {}, u"English"_qs, u"en"_qs, model, {});
    ASSERT_EQ(model.calls().size(), 1);
    EXPECT_TRUE(model.calls()[0].prompt.contains(u"[12] Task: "_qs));
    EXPECT_FALSE(model.calls()[0].prompt.contains(u"[13]"_qs));
    // This is the last resort after rewriting: items still without a subject are dropped, all 13
    // here. French is not checked, so the same items pass through whole.
    EXPECT_TRUE(withoutMissingSubjects(items, u"en"_qs).isEmpty());
    EXPECT_EQ(withoutMissingSubjects(items, u"fr"_qs).size(), 13);

    ScriptedNotesModel failing;
    // An error from the model must not lose tasks, so the items come back untouched. Cancellation,
    // below, is the exception that is passed on.
    failing.script(MeetingNotesCall::subjects, MeetingNotesError::contextOverflow);
    EXPECT_EQ(withSubjects(items, {}, u"English"_qs, u"en"_qs, failing, {}), items);

    ScriptedNotesModel cancelled;
    cancelled.script(MeetingNotesCall::subjects, std::make_exception_ptr(Cancelled()));
    EXPECT_THROW(withSubjects(items, {}, u"English"_qs, u"en"_qs, cancelled, {}), Cancelled);
}

TEST(NotesSubjects, SegmentsMapToTheirFirstLine)
{
    // Segment s-x spreads over lines 7 and 3; the lowest number keeps it.
    Line spread = textLine(7, u"Seven."_qs, u"Ann"_qs);
    spread.parts.append({u"s-x"_qs, {1, 1}, 0});
    Line first = textLine(3, u"Three."_qs, u"Bo"_qs);
    first.parts.append({u"s-x"_qs, {1, 1}, 0});
    // The lines are given as 7, 3, 1 to show that the order of the list doesn't decide which line
    // wins.
    const LineMap lines = lineMap({spread, first, textLine(1, u"One."_qs, u"Cy"_qs)});
    ScriptedNotesModel model;
    model.script(MeetingNotesCall::subjects, QList<MeetingNotesRewrite>{});
    withSubjects({item("Send the answers to Tova", {u"s-x"_qs})}, lines, u"English"_qs, u"en"_qs, model, {});
    EXPECT_EQ(model.calls()[0].prompt, u"[1] Task: Send the answers to Tova\n  Cy: \"One.\"\n  Bo: \"Three.\""_qs);
}

TEST(NotesSubjects, FilteredActionsDropQuestionsVagueAndShortTasks)
{
    // Two-word tasks fall on both sides: "Call Tova" stays while "Send invoice" goes, so the word
    // count alone doesn't decide.
    const QStringList kept{u"Call Tova"_qs, u"Update documentation"_qs, u"Book room 4"_qs,
                           u"Send the contract draft to legal"_qs};
    const QStringList dropped{u"Fix it"_qs,
                              u"Send invoice"_qs,
                              u"Ok"_qs,
                              u"Should we move the launch?"_qs,
                              u"Maybe move the launch"_qs,
                              u"Discuss this later"_qs,
                              u"Send it to them"_qs,
                              u"Keep working on the deck"_qs,
                              u"Move the launch?"_qs};
    QList<MeetingActionItem> items;
    for (const QString& text : kept + dropped)
        items.append(item(text.toUtf8().constData()));
    // The limit of 16 exceeds the 13 items, so whatever is missing was filtered out and not cut by
    // the limit.
    EXPECT_EQ(texts(filteredActions(items, 16)), kept);
}

TEST(NotesSubjects, FilteredActionsMergeDuplicates)
{
    // The same text with different owners and no shared segment: the text test comes first.
    const QList<MeetingActionItem> same = filteredActions(
        {item("Send the budget deck", {u"a"_qs}, u"Ann"_qs),
         item("Send the budget deck to finance", {u"b"_qs}, u"Bo"_qs, u"Friday"_qs)},
        8);
    ASSERT_EQ(same.size(), 1);
    // The second item survives with its own id, text and owner. The first one adds just its
    // segment, placed after the survivor's, so the sources of both remain traceable.
    EXPECT_EQ(same[0].text, u"Send the budget deck to finance"_qs);
    EXPECT_EQ(same[0].id, u"Send the budget deck to finance"_qs);
    EXPECT_EQ(same[0].owner, u"Bo"_qs);
    EXPECT_EQ(same[0].segmentIDs, (QStringList{u"b"_qs, u"a"_qs}));

    struct Case {
        const char* name;
        MeetingActionItem first;
        MeetingActionItem second;
        int count;
    };
    // These pairs share "review" and "pricing" but are worded too differently for the text test.
    // They merge only when they also share a segment and their owners don't conflict; Ann against
    // Bo keeps them apart even on segment a.
    for (const Case& c : std::initializer_list<Case>{
             {"owner conflict", item("Review the pricing page", {u"a"_qs}, u"Ann"_qs),
              item("Review pricing for enterprise customers", {u"a"_qs}, u"Bo"_qs), 2},
             {"shared segment and subject word", item("Review the pricing page", {u"a"_qs}),
              item("Review pricing for enterprise customers", {u"a"_qs}), 1},
             {"no shared segment", item("Review the pricing page", {u"a"_qs}),
              item("Review pricing for enterprise customers", {u"b"_qs}), 2},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(filteredActions({c.first, c.second}, 8).size(), c.count);
    }
}

TEST(NotesSubjects, LimitKeepsTheBestRankedInListOrder)
{
    const char* names[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel", "India", "Juliet"};
    QList<MeetingActionItem> items;
    // Different names and segments keep the ten items from merging, so the limit alone removes
    // some.
    for (int index = 0; index < 10; ++index) {
        MeetingActionItem entry = item(u"Prepare the %1 report"_qs.arg(QString::fromUtf8(names[index])).toUtf8().constData(),
                                       {u"s-%1"_qs.arg(index)});
        if (index == 2 || index == 6 || index == 9) {
            entry.owner = u"Ann"_qs;
            entry.dueText = u"Friday"_qs;
        }
        if (index == 8)
            entry.ownerSpeakerID = u"you"_qs;
        items.append(entry);
    }
    const QList<MeetingActionItem> result = filteredActions(items, 8);
    QStringList expected;
    // Items 2, 6 and 9 have an owner and a due text and item 8 belongs to "you", so these four
    // rank first. The other four places go to the earliest plain items 0, 1, 3 and 4, which drops
    // 5 and 7. The result returns to list order, not rank order.
    for (int index : {0, 1, 2, 3, 4, 6, 8, 9})
        expected.append(items[index].text);
    EXPECT_EQ(texts(result), expected);
}
