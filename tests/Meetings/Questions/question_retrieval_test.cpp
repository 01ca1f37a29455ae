#include "Core/Cancellation.h"
#include "Meetings/Questions/MeetingPassageRanking.h"
#include "Meetings/Questions/MeetingQuestionRetrieval.h"
#include "tests/Meetings/Questions/FakeLanguageIdentifier.h"
#include "tests/Meetings/Questions/QuestionFixtures.h"
#include "tests/Meetings/Transcript/QStringPrinting.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

using korvel::test::kOtherMeetingID;

QStringList idsOf(const QList<MeetingQuestionPassage>& passages)
{
    QStringList ids;
    for (const MeetingQuestionPassage& passage : passages)
        ids.append(passage.id.section(u':', 0, 0) == QLatin1String(test::kPricingMeetingID)
                       ? passage.id.section(u':', 1)
                       : QStringLiteral("other:") + passage.id.section(u':', 1));
    return ids;
}

QList<MeetingQuestionPassage> ask(const char* question, const QList<MeetingRecord>& records, int limit = 12)
{
    test::FakeLanguageIdentifier languages;
    return MeetingQuestionRetrieval::passages(QString::fromUtf8(question), records, limit, languages);
}

} // namespace

TEST(MeetingQuestionRetrieval, ATitleBringsInItsMeetingNotesFirst)
{
    const QList<MeetingRecord> records{test::pricingMeeting(),
                                       test::pricingMeeting(kOtherMeetingID, "Quarterly planning", 2000)};
    // Only the first meeting's title holds "zephyr"; no passage text does. Its passages share
    // one score per boost: notes (1.05) first, then the rest by start (none counts as 0), then id.
    const QStringList expected{u"note:o1"_qs,
                               u"note:p1"_qs,
                               u"action:a4"_qs,
                               u"decision:d1"_qs,
                               u"transcript:system-1"_qs,
                               u"action:a1"_qs,
                               u"transcript:microphone-1"_qs,
                               u"action:a3"_qs,
                               u"transcript:system-3"_qs};
    EXPECT_EQ(idsOf(ask("What about Zephyr?", records)), expected);
    // The limit cuts the same order; a larger one gives every kept passage.
    EXPECT_EQ(idsOf(ask("What about Zephyr?", records, 2)), expected.first(2));
    EXPECT_EQ(idsOf(ask("What about Zephyr?", records, 1000)), expected);
    EXPECT_TRUE(ask("What about Zephyr?", records, 0).isEmpty());
    EXPECT_TRUE(ask("What about Zephyr?", records, -1).isEmpty());
}

TEST(MeetingQuestionRetrieval, EqualScoresGoToTheNewerMeeting)
{
    // Two meetings named alike, with one note each: equal scores, so the newer comes first
    // whatever the input order.
    MeetingRecord older = test::emptyMeeting(test::kPricingMeetingID, "Zephyr sync", 1000);
    MeetingRecord newer = test::emptyMeeting(kOtherMeetingID, "Zephyr sync", 5000);
    for (MeetingRecord* record : {&older, &newer})
        record->summary = MeetingSummary{{{u"n1"_qs, u"Kickoff"_qs, {}}}, {}, {}, {}, {}};
    const QStringList expected{u"other:note:n1"_qs, u"note:n1"_qs};
    EXPECT_EQ(idsOf(ask("zephyr", {older, newer})), expected);
    EXPECT_EQ(idsOf(ask("zephyr", {newer, older})), expected);
}

TEST(MeetingQuestionRetrieval, TextMatchesAndIntent)
{
    const QList<MeetingRecord> records{test::pricingMeeting()};
    // Passages holding a term rank, the others stay out; without an intent the note's boost
    // puts it ahead of the decision, with the decision intent the decision leads.
    const QList<MeetingQuestionPassage> plain = ask("Which prices?", records);
    EXPECT_EQ(idsOf(plain), (QStringList{u"note:o1"_qs, u"decision:d1"_qs, u"transcript:system-1"_qs}));
    EXPECT_EQ(idsOf(ask("What did we agree on prices?", records)).first(), u"decision:d1"_qs);
    // The stemmed index matches other word forms ("budgets" and "budget" share "budge").
    EXPECT_EQ(idsOf(ask("budgets", records)), (QStringList{u"note:p1"_qs, u"transcript:system-3"_qs}));
    // The speaker label is indexed with the text.
    EXPECT_EQ(idsOf(ask("Ben", records)).first(), u"action:a3"_qs);

    EXPECT_TRUE(ask("What is it?", records).isEmpty());
    EXPECT_TRUE(ask("zephyr", {}).isEmpty());
    EXPECT_TRUE(ask("zephyr", {test::emptyMeeting(kOtherMeetingID, "Zephyr sync", 0)}).isEmpty());
}

TEST(MeetingQuestionRetrieval, CancellationGivesNothing)
{
    const QList<MeetingRecord> records{test::pricingMeeting(), test::pricingMeeting(kOtherMeetingID, "Zephyr", 2)};
    CancellationSource source;
    test::FakeLanguageIdentifier languages;
    // The first record's transcript language is asked for while that record is read; the
    // cancellation it triggers is seen before the second record.
    languages.onIdentify = [&] { source.cancel(); };
    EXPECT_TRUE(MeetingQuestionRetrieval::passages(u"zephyr"_qs, records, 12, languages, source.token()).isEmpty());
    EXPECT_EQ(languages.calls(), 1);

    languages.onIdentify = nullptr;
    EXPECT_FALSE(MeetingQuestionRetrieval::passages(u"zephyr"_qs, records, 12, languages).isEmpty());
}

TEST(MeetingPassageRanking, ScoresWithinTheToleranceTie)
{
    const auto ranked = [](const char* id, double score, double date, std::optional<double> start) {
        MeetingRankedPassage r;
        r.passage.id = QString::fromLatin1(id);
        r.passage.date = ReferenceDate{date};
        r.passage.start = start;
        r.score = score;
        return r;
    };
    QList<MeetingRankedPassage> list{
        ranked("e", 1.0, 10, 3),             // ties with the next three on score
        ranked("d", 1.0 + 4e-10, 10, 3),     // tie on score, date and start: by id
        ranked("c", 1.0 - 4e-10, 10, 0),     // an earlier start
        ranked("b", 1.0, 10, std::nullopt),  // no start counts as 0: by id before "c"
        ranked("a", 1.0, 20, 9),             // newer
        ranked("z", 1.0 + 2e-9, 0, 99),      // beyond the tolerance: best
        ranked("y", 0.5, 99, 0),
    };
    sortByRank(list);
    QStringList ids;
    for (const MeetingRankedPassage& r : list)
        ids.append(r.passage.id);
    EXPECT_EQ(ids, (QStringList{u"z"_qs, u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs, u"y"_qs}));
}

TEST(MeetingPassageRanking, AChainOfNearTiesKeepsOneRepeatableOrder)
{
    // a ~ b and b ~ c within the tolerance while c beats a: no strict weak ordering. The
    // merge still gives one defined order, the same on every run, with nothing lost.
    QList<MeetingRankedPassage> list;
    for (int i = 0; i < 40; ++i) {
        MeetingRankedPassage r;
        r.passage.id = QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0'));
        r.passage.date = ReferenceDate{double(i % 7)};
        r.score = 1.0 + (i % 5) * 0.8e-9;
        list.append(r);
    }
    QList<MeetingRankedPassage> first = list;
    QList<MeetingRankedPassage> second = list;
    sortByRank(first);
    sortByRank(second);
    QStringList firstIDs, secondIDs;
    for (qsizetype i = 0; i < list.size(); ++i) {
        firstIDs.append(first[i].passage.id);
        secondIDs.append(second[i].passage.id);
    }
    EXPECT_EQ(firstIDs, secondIDs);
    QStringList sorted = firstIDs;
    sorted.sort();
    QStringList all;
    for (const MeetingRankedPassage& r : list)
        all.append(r.passage.id);
    EXPECT_EQ(sorted, all);
}
