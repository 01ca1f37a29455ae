#include "Meetings/Notes/MeetingNotesDecisions.h"

#include "tests/Meetings/Notes/InsightTexts.h"
#include "tests/Meetings/Transcript/QStringPrinting.h"
#include "tests/support/ScriptedNotesModel.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::MeetingNotesPipeline;
using korvel::test::ScriptedNotesModel;

namespace {

using Answer = ScriptedNotesModel::Answer;

MeetingInsight decisionInsight(const QString& id, const QString& text, QStringList segmentIDs = {})
{
    return {id, text, std::move(segmentIDs)};
}

Candidate task(const QString& text, QStringList segmentIDs)
{
    Candidate candidate;
    candidate.task = text;
    candidate.segmentIDs = std::move(segmentIDs);
    return candidate;
}

using korvel::test::texts;

QList<MeetingInsight> numberedDecisions(int count)
{
    QList<MeetingInsight> result;
    for (int number = 1; number <= count; ++number)
        result.append(decisionInsight(u"D%1"_qs.arg(number), u"Decision %1"_qs.arg(number)));
    return result;
}

QList<MeetingNoteSection> twoSections()
{
    return {{u"A"_qs, u"Launch"_qs,
             {decisionInsight(u"P1"_qs, u"The launch moves to May"_qs, {u"s-1"_qs}),
              decisionInsight(u"P2"_qs, u"Supplier delays hit the hardware"_qs, {u"s-2"_qs})}},
            {u"B"_qs, u"Hiring"_qs, {decisionInsight(u"P3"_qs, u"Two engineers join in June"_qs, {u"s-3"_qs, u"s-1"_qs})}}};
}

} // namespace

TEST(NotesDecisions, UndecidedStatementsAndRestatedTasksAreNoDecisions)
{
    EXPECT_EQ(texts(decisions({decisionInsight(u"1"_qs, u"TBD: pricing"_qs), decisionInsight(u"2"_qs, u"No final decision on pricing"_qs),
                               decisionInsight(u"3"_qs, u"We decided there is no decision deadline"_qs),
                               decisionInsight(u"4"_qs, u"Not yet agreed: the office move"_qs)},
                              {})),
              QStringList{u"We decided there is no decision deadline"_qs});

    struct Case {
        const char* name;
        const char* task;
        QStringList taskSegments;
        bool kept;
    };
    const MeetingInsight decision = decisionInsight(u"D"_qs, u"Billing provider"_qs, {u"s-1"_qs});
    for (const Case& c : {
             Case{"nearly the same words, other segments", "Billing provider!", {u"s-9"_qs}, false},
             Case{"a third of the words, a common segment", "Migrate billing", {u"s-1"_qs}, false},
             Case{"a third of the words, other segments", "Migrate billing", {u"s-9"_qs}, true},
             Case{"a fifth of the words, a common segment", "Migrate billing contracts renewal", {u"s-1"_qs}, true},
             Case{"no words on either side, a common segment", "", {u"s-1"_qs}, true},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decisions({decision}, {task(QString::fromUtf8(c.task), c.taskSegments)}).size(), c.kept ? 1 : 0);
    }
    EXPECT_TRUE(decisions({decisionInsight(u"D"_qs, u"OK."_qs, {u"s-1"_qs})}, {task(u"Go!"_qs, {u"s-1"_qs})}).isEmpty());
}

TEST(NotesDecisions, DuplicatesMergeIntoTheFirst)
{
    struct Case {
        const char* name;
        const char* later;
        QStringList laterSegments;
        bool merged;
    };
    const MeetingInsight earlier = decisionInsight(u"D1"_qs, u"alpha bravo charlie"_qs, {u"s-1"_qs});
    for (const Case& c : {
             Case{"most words", "alpha bravo charlie delta", {u"s-2"_qs}, true},
             Case{"some words and a segment", "alpha bravo delta echo", {u"s-1"_qs}, true},
             Case{"some words only", "alpha bravo delta echo", {u"s-2"_qs}, false},
             Case{"few words and a segment", "alpha bravo delta echo foxtrot", {u"s-1"_qs}, false},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(deduplicated({earlier, decisionInsight(u"D2"_qs, QString::fromUtf8(c.later), c.laterSegments)}).size(),
                  c.merged ? 1 : 2);
    }
    EXPECT_EQ(deduplicated({decisionInsight(u"D1"_qs, u"OK"_qs), decisionInsight(u"D2"_qs, u"So it is"_qs)}).size(), 1);

    const QList<MeetingInsight> merged = deduplicated({
        decisionInsight(u"D1"_qs, u"Launch moves to May"_qs, {u"s-1"_qs, u"s-2"_qs}),
        decisionInsight(u"D2"_qs, u"Hiring freeze continues"_qs, {u"s-5"_qs}),
        decisionInsight(u"D3"_qs, u"The launch moves to May, after supplier delays"_qs, {u"s-3"_qs, u"s-1"_qs}),
        decisionInsight(u"D4"_qs, u"Launch moves to May, supplier delays"_qs, {u"s-4"_qs}),
    });
    ASSERT_EQ(merged.size(), 2);
    EXPECT_EQ(merged[0],
              decisionInsight(u"D1"_qs, u"The launch moves to May, after supplier delays"_qs,
                      {u"s-1"_qs, u"s-2"_qs, u"s-3"_qs, u"s-4"_qs}));
    EXPECT_EQ(merged[1].id, u"D2"_qs);
}

TEST(NotesDecisions, SelectionKeepsTheChosenNumbersInOrderOrFallsBackToTheFirst)
{
    const QList<MeetingInsight> eight = numberedDecisions(8);
    struct Case {
        const char* name;
        Answer answer;
        QStringList ids;
    };
    const QStringList firstSix{u"D1"_qs, u"D2"_qs, u"D3"_qs, u"D4"_qs, u"D5"_qs, u"D6"_qs};
    for (const Case& c : {
             Case{"chosen", QList<int>{5, 2, 2, 9, 0}, {u"D2"_qs, u"D5"_qs}},
             Case{"more than the limit", QList<int>{8, 7, 6, 5, 4, 3, 2}, {u"D2"_qs, u"D3"_qs, u"D4"_qs, u"D5"_qs,
                                                                         u"D6"_qs, u"D7"_qs}},
             Case{"nothing usable", QList<int>{0, 9, -1}, firstSix},
             Case{"a failed call", MeetingNotesError::decodingFailure, firstSix},
         }) {
        SCOPED_TRACE(c.name);
        ScriptedNotesModel model;
        model.script(MeetingNotesCall::selection, c.answer);
        QStringList ids;
        for (const MeetingInsight& decision : selected(eight, 6, model, {}))
            ids.append(decision.id);
        EXPECT_EQ(ids, c.ids);
        ASSERT_EQ(model.calls().size(), 1);
        EXPECT_TRUE(model.calls()[0].prompt.startsWith(u"[1] Decision 1\n[2] Decision 2\n"_qs));
        EXPECT_TRUE(model.calls()[0].prompt.endsWith(u"\n[8] Decision 8"_qs));
    }

    CancellationSource source;
    ScriptedNotesModel model;
    model.respondWith(MeetingNotesCall::selection, [&](const ScriptedNotesModel::Call&) -> Answer {
        source.cancel();
        return MeetingNotesError::other;
    });
    EXPECT_THROW(selected(eight, 6, model, source.token()), Cancelled);
}

TEST(NotesDecisions, FewNotesAreTheOverviewWithoutACall)
{
    ScriptedNotesModel model;
    const QList<MeetingNoteSection> sections{twoSections()[0]};
    const QList<MeetingInsight> result =
        overview(sections, {decisionInsight(u"D1"_qs, u"Keep pricing"_qs)}, u"Launch"_qs, u"English"_qs, model, {});
    EXPECT_TRUE(model.calls().isEmpty());
    ASSERT_EQ(result.size(), 2);
    for (int index = 0; index < 2; ++index) {
        EXPECT_EQ(result[index].text, sections[0].points[index].text);
        EXPECT_EQ(result[index].segmentIDs, sections[0].points[index].segmentIDs);
        EXPECT_NE(result[index].id, sections[0].points[index].id);
    }
}

TEST(NotesDecisions, OverviewBulletsAreCheckedAndCiteTheirNotesSegments)
{
    ScriptedNotesModel model;
    model.script(MeetingNotesCall::overview,
                 QList<MeetingNotesBullet>{
                     {u"Launch slips to May because of suppliers [1]"_qs, {3, 1, 3}},
                     {u"Something beyond the notes"_qs, {7, 0}},
                     {u"(notes 1, 2)"_qs, {1}},
                     {u"Because of suppliers, launch slips to May"_qs, {2}},
                     {u"Two engineers join"_qs, {3}},
                     {u"Pricing stays as agreed"_qs, {4}},
                     {u"Hardware costs rise"_qs, {2}},
                     {u"Team morale is good"_qs, {2}},
                     {u"A sixth valid bullet"_qs, {1}},
                 });
    const QList<MeetingInsight> result = overview(twoSections(), {decisionInsight(u"D1"_qs, u"Keep pricing"_qs, {u"s-4"_qs})},
                                                  u"Launch"_qs, u"English"_qs, model, {});
    EXPECT_EQ(texts(result), QStringList({u"Launch slips to May because of suppliers"_qs, u"Two engineers join"_qs,
                                          u"Pricing stays as agreed"_qs, u"Hardware costs rise"_qs,
                                          u"Team morale is good"_qs}));
    EXPECT_EQ(result[0].segmentIDs, QStringList({u"s-1"_qs, u"s-3"_qs}));
    EXPECT_EQ(result[2].segmentIDs, QStringList{u"s-4"_qs});
    EXPECT_EQ(result[0].id.size(), 36);

    ASSERT_EQ(model.calls().size(), 1);
    EXPECT_EQ(model.calls()[0].prompt, u"Meeting title: Launch\nNotes:\n"
                                       "[1] (Launch) The launch moves to May\n"
                                       "[2] (Launch) Supplier delays hit the hardware\n"
                                       "[3] (Hiring) Two engineers join in June\n"
                                       "Decisions:\n"
                                       "[4] Keep pricing"_qs);
    EXPECT_TRUE(model.calls()[0].instructions.startsWith(
        u"Write 3 to 5 bullets that summarize the whole meeting for someone who missed it, in English, most "
        "important first"_qs));
}

TEST(NotesDecisions, OverviewFallsBackToTheFirstPointOfEachSection)
{
    QList<MeetingNoteSection> sections;
    for (int number = 1; number <= 7; ++number) {
        QList<MeetingInsight> points;
        if (number != 2) {
            points = {decisionInsight(u"P%1a"_qs.arg(number), u"First of %1"_qs.arg(number)),
                      decisionInsight(u"P%1b"_qs.arg(number), u"Second of %1"_qs.arg(number))};
        }
        sections.append({u"S%1"_qs.arg(number), u"Section %1"_qs.arg(number), points});
    }
    const QStringList fallback{u"First of 1"_qs, u"First of 3"_qs, u"First of 4"_qs, u"First of 5"_qs,
                               u"First of 6"_qs};
    for (const Answer& answer : {Answer(MeetingNotesError::unavailable),
                                 Answer(QList<MeetingNotesBullet>{{u"[2]"_qs, {2}}, {u"Text"_qs, {}}})}) {
        ScriptedNotesModel model;
        model.script(MeetingNotesCall::overview, answer);
        const QList<MeetingInsight> result = overview(sections, {}, u"Sync"_qs, u"English"_qs, model, {});
        EXPECT_EQ(texts(result), fallback);
        EXPECT_NE(result[0].id, u"P1a"_qs);
    }

    ScriptedNotesModel cancelled;
    cancelled.script(MeetingNotesCall::overview, std::make_exception_ptr(Cancelled()));
    EXPECT_THROW(overview(sections, {}, u"Sync"_qs, u"English"_qs, cancelled, {}), Cancelled);
}
