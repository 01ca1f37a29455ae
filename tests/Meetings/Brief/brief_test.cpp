/*
 * Checks the brief shown before a meeting of a series: which earlier meeting it refers to, which
 * points and open actions it lists, who owns them, and what makes two events the same series. Most
 * tests are tables whose rows go through MeetingBrief::make or one of its static helpers, with the
 * row's name printed on failure. Times are relative to kBriefNow, so the results do not depend on
 * the clock. The fixtures give records that qualify as they are, and each case changes just what
 * it is about.
 */
#include "Meetings/Brief/MeetingBrief.h"
#include "tests/Meetings/Brief/BriefFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

using namespace test;

using korvel::test::u;

// The input position of the brief's previous meeting; -1 without a brief.
int previousIndex(const std::optional<MeetingBrief>& brief, const QList<MeetingRecord>& records)
{
    if (!brief)
        return -1;
    // Matches by id, which the fixtures never set, so this relies on each new record getting an id
    // of its own.
    for (qsizetype i = 0; i < records.size(); ++i)
        if (records[i].id == brief->previous.id)
            return int(i);
    // No case expects -2, so a previous meeting that is not among the input fails the test instead
    // of passing for "no brief".
    return -2;
}

TEST(MeetingBriefMake, ChoosesTheNewestEarlierMeetingOfTheSeries)
{
    struct Case {
        const char* name;
        std::optional<ReferenceDate> occurrenceStart;
        // A function, so that a row can build its list from the helpers below when it is run.
        std::function<QList<MeetingRecord>()> records;
        int expected; // input position of `previous`, -1 for no brief
    };
    const auto recording = [] {
        MeetingRecord r = seriesMeeting(1);
        r.status = MeetingStatus::recording;
        return r;
    };
    // Its status is still ready; it is skipped because neither notes nor transcript are left.
    const auto empty = [] {
        MeetingRecord r = seriesMeeting(2);
        r.summary.reset();
        r.transcript.clear();
        return r;
    };
    // The reverse of the one above: a failed status with a transcript that can still be used.
    const auto failedWithTranscript = [] {
        MeetingRecord r = seriesMeeting(3);
        r.status = MeetingStatus::failed;
        r.summary.reset();
        return r;
    };
    // Started 0.01 days, or 864 seconds, before its scheduled time. By its start it counts as
    // earlier, so only the equal occurrence start shows that it is the meeting the brief is for.
    const auto thisOccurrenceStartedEarly = [] {
        MeetingRecord r = seriesMeeting(0.01);
        r.event = weeklySync(kBriefNow);
        return r;
    };
    // Both title and item identifier change, since either one could still tie it to the series:
    // the calendar and the attendees stay the same.
    const auto otherSeries = [] {
        MeetingRecord r = seriesMeeting(1);
        r.event.title = QStringLiteral("Budget");
        r.event.calendarItemIdentifier = QStringLiteral("budget");
        return r;
    };
    // In the first row the reference lies 10 days back, so the meeting of 12 days ago is earlier
    // and the one of 5 days ago is not. The second row has the same records but now as reference,
    // and the newer one wins.
    const Case cases[] = {
        {"reference is the occurrence start", kBriefNow.addingSeconds(-10 * kDay),
         [] { return QList{seriesMeeting(12), seriesMeeting(5)}; }, 0},
        {"reference is now without an occurrence start", std::nullopt,
         [] { return QList{seriesMeeting(12), seriesMeeting(5)}; }, 1},
        {"a meeting starting exactly at the reference is not earlier", std::nullopt,
         [] { return QList{seriesMeeting(2), seriesMeeting(0)}; }, 0},
        {"a recording of this occurrence is not its previous meeting", kBriefNow,
         [=] { return QList{thisOccurrenceStartedEarly()}; }, -1},
        {"recording and empty meetings are skipped, a failed one with a transcript counts", std::nullopt,
         [=] { return QList{recording(), empty(), failedWithTranscript()}; }, 2},
        {"another series is skipped", std::nullopt, [=] { return QList{otherSeries(), seriesMeeting(7)}; }, 1},
        {"equal starts keep the input order", std::nullopt,
         [] { return QList{seriesMeeting(4), seriesMeeting(1), seriesMeeting(1)}; }, 1},
        {"no meetings", std::nullopt, [] { return QList<MeetingRecord>{}; }, -1},
    };
    for (const Case& c : cases) {
        // Built once and used for both the brief and the lookup; a second call would make records
        // with other ids.
        const QList<MeetingRecord> records = c.records();
        EXPECT_EQ(previousIndex(MeetingBrief::make(weeklySync(c.occurrenceStart), records, kBriefNow), records),
                  c.expected)
            << c.name;
    }
}

TEST(MeetingBriefMake, TakesThreePointsFromTheOverviewElseFromTheSections)
{
    // Two more than the brief takes, so the first row also shows that the order is kept and the
    // rest is cut.
    QList<MeetingInsight> five;
    for (const char* id : {"o1", "o2", "o3", "o4", "o5"})
        five.append(insight(u(id)));
    const MeetingNoteSection first{u("s1"), u("First"), {insight(u("s1a")), insight(u("s1b"))}};
    const MeetingNoteSection second{u("s2"), u("Second"), {insight(u("s2a")), insight(u("s2b"))}};
    struct Case {
        const char* name;
        std::optional<MeetingSummary> summary;
        QStringList expected;
    };
    // A filled overview is used alone, without points from the sections. With an empty one the
    // sections are read in order as one list: s1a, s1b, then s2a from the second section.
    const Case cases[] = {
        {"overview of five", MeetingSummary{five, {}, {}, {first}, std::nullopt}, {u("o1"), u("o2"), u("o3")}},
        {"empty overview, two sections of two", MeetingSummary{{}, {}, {}, {first, second}, std::nullopt},
         {u("s1a"), u("s1b"), u("s2a")}},
        {"no notes", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        MeetingRecord record = seriesMeeting(1);
        // In the last row this removes the notes, but the fixture's transcript remains, so there
        // is still a brief, just without points.
        record.summary = c.summary;
        const auto brief = MeetingBrief::make(weeklySync(), {record}, kBriefNow);
        ASSERT_TRUE(brief) << c.name;
        QStringList ids;
        for (const MeetingInsight& point : brief->points)
            ids << point.id;
        EXPECT_EQ(ids, c.expected) << c.name;
    }
}

TEST(MeetingBriefMake, ListsFiveOpenActionsOfTheThreeNewestMeetings)
{
    // Input order is not age order; the brief sorts by start.
    const QList<MeetingRecord> records = {
        seriesMeeting(21, {actionItem(u("d1"))}),
        seriesMeeting(7, {actionItem(u("b1")), actionItem(u("b2")), actionItem(u("b3"))}),
        seriesMeeting(1, {actionItem(u("a1")), actionItem(u("done"), true), actionItem(u("a2")),
                          actionItem(u("hidden"), false, true), actionItem(u("a3")), actionItem(u("a4"))}),
        seriesMeeting(14, {actionItem(u("c1"))}),
    };
    const auto brief = MeetingBrief::make(weeklySync(), records, kBriefNow);
    ASSERT_TRUE(brief);
    QStringList listed;
    // Each action is labelled with the input position of its meeting, which checks meetingID along
    // with the order.
    for (const MeetingBrief::OpenAction& open : brief->openActions)
        listed << QStringLiteral("%1 in %2").arg(open.action.id).arg(records.indexOf(*std::find_if(
                      records.cbegin(), records.cend(), [&](const MeetingRecord& r) { return r.id == open.meetingID; })));
    // The newest meeting, at position 2, gives its four open actions; the completed and the
    // dismissed one are passed over. The next newest adds b1 and the limit of five is reached, so
    // b2, b3 and c1 are left out.
    EXPECT_EQ(listed, (QStringList{u("a1 in 2"), u("a2 in 2"), u("a3 in 2"), u("a4 in 2"), u("b1 in 1")}));

    // Fewer items: the third-newest meeting contributes, the fourth never does.
    QList<MeetingRecord> few = records;
    // The copies keep their ids and dates; only the two newest meetings lose actions, so the limit
    // of five no longer decides.
    few[2].summary->actionItems = {actionItem(u("a1"))};
    few[1].summary->actionItems = {actionItem(u("b1"))};
    const auto fewer = MeetingBrief::make(weeklySync(), few, kBriefNow);
    ASSERT_TRUE(fewer);
    QStringList ids;
    for (const MeetingBrief::OpenAction& open : fewer->openActions)
        ids << open.action.id;
    // Two places stay free and d1 is still absent, so the limit of three meetings holds on its
    // own.
    EXPECT_EQ(ids, (QStringList{u("a1"), u("b1"), u("c1")}));
}

TEST(MeetingBriefMake, NamesTheOwnerOfEachOpenAction)
{
    struct Case {
        const char* name;
        std::optional<QString> owner;
        std::optional<QString> ownerSpeakerID;
        QList<MeetingSpeaker> speakers;
        std::optional<QString> expected;
    };
    const MeetingSpeaker bo{u("speaker-1"), u("Bo Berg")};
    const MeetingSpeaker namedYou{u("you"), u("Cy")};
    // The order of preference: owner text if anything is left after trimming, then the name of the
    // speaker with that id, then "You" for the id "you". In the first row both are present and the
    // text wins. A speaker listed under "you" is shown by name.
    const Case cases[] = {
        {"owner text, trimmed", u("  Ann\n"), u("speaker-1"), {bo}, u("Ann")},
        {"blank owner, known speaker", u(" \n"), u("speaker-1"), {bo}, u("Bo Berg")},
        {"blank owner, \"you\" without such a speaker", u(" "), u("you"), {bo}, u("You")},
        {"\"you\" with a speaker of that id", std::nullopt, u("you"), {namedYou}, u("Cy")},
        {"unknown speaker other than you", std::nullopt, u("speaker-9"), {bo}, std::nullopt},
        {"neither owner nor speaker", u(""), std::nullopt, {bo}, std::nullopt},
    };
    for (const Case& c : cases) {
        MeetingActionItem item = actionItem(u("a"));
        item.owner = c.owner;
        item.ownerSpeakerID = c.ownerSpeakerID;
        MeetingRecord record = seriesMeeting(1, {item});
        record.speakers = c.speakers;
        const auto brief = MeetingBrief::make(weeklySync(), {record}, kBriefNow);
        // Checked together because front() below needs exactly this one action, which must be
        // listed even when no owner is found.
        ASSERT_TRUE(brief && brief->openActions.size() == 1) << c.name;
        EXPECT_EQ(brief->openActions.front().owner, c.expected) << c.name;
        // The trimmed name appears only in the brief's own owner field; the action itself keeps
        // its text, spaces included.
        EXPECT_EQ(brief->openActions.front().action, item) << c.name;
    }
}

// Identifiers left out stay unset, which is how the rows below reach the comparison by title and
// attendees.
MeetingEventContext context(const char* title, QStringList attendees, std::optional<QString> calendar = {},
                            std::optional<QString> item = {}, std::optional<QString> external = {})
{
    MeetingEventContext event;
    event.title = u(title);
    event.attendees = std::move(attendees);
    event.calendarIdentifier = std::move(calendar);
    event.calendarItemIdentifier = std::move(item);
    event.externalIdentifier = std::move(external);
    return event;
}

TEST(MeetingBriefSeries, SameSeriesByIdentifiersElseTitleAndAttendees)
{
    const QString work = u("work"), home = u("home");
    const QStringList annBo = {u("Ann"), u("Bo")};
    struct Case {
        const char* name;
        MeetingEventContext earlier;
        MeetingEventContext event;
        bool expected;
    };
    // Identifiers settle it when the item matches within one calendar or the external id matches,
    // whatever the titles say. Otherwise the normalized titles must be equal and not empty, and
    // the attendees must overlap: Ann and Bo against Ann, Bo and Cy is enough. If neither side has
    // attendees, a shared calendar and a title of several words with letters are needed, so
    // "Standup" and "1:1" are too vague. Attendees on one side only are a mismatch.
    const Case cases[] = {
        {"same calendar item, titles differ", context("Kickoff", {}, work, u("i1")),
         context("Renamed", {}, work, u("i1")), true},
        {"same external id, titles differ", context("Kickoff", {}, work, u("i1"), u("x")),
         context("Renamed", {}, work, u("i2"), u("x")), true},
        {"same item id in another calendar proves nothing", context("Kickoff", annBo, work, u("i1")),
         context("Renamed", annBo, home, u("i1")), false},
        {"equal calendars alone prove nothing", context("Kickoff", {u("Ann")}, work, u("i1")),
         context("Renamed", {u("Ann")}, work, u("i2")), false},
        {"attendees two of three", context("Weekly sync", annBo), context("weekly  SYNC!", {u("Ann"), u("Bo"), u("Cy")}),
         true},
        {"attendees disjoint", context("Weekly sync", {u("Ann")}), context("Weekly sync", {u("Bo")}), false},
        {"attendees on one side only", context("Weekly sync", annBo), context("Weekly sync", {}), false},
        {"attendees on the other side only", context("Weekly sync", {}), context("Weekly sync", annBo), false},
        {"no attendees, two words, same calendar", context("Team standup", {}, work), context("team standup", {}, work),
         true},
        {"no attendees, one word", context("Standup", {}, work), context("Standup", {}, work), false},
        {"no attendees, no letters", context("1:1", {}, work), context("1:1", {}, work), false},
        {"no attendees, no calendar", context("Team standup", {}), context("Team standup", {}), false},
        {"empty titles", context("–", annBo), context("", annBo), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeetingBrief::isSameSeries(c.earlier, c.event), c.expected) << c.name;
}

TEST(MeetingBriefSeries, NormalizedTitleFoldsAndKeepsOnlyLettersAndNumbers)
{
    // Case, accents and full-width forms are folded, and a run of other characters becomes one
    // space, with none left at the ends. So "d’équipe" turns into "d equipe", "1:1" into "1 1",
    // and a lone dash into an empty title.
    const std::pair<const char*, const char*> cases[] = {
        {"Weekly Sync – Team A", "weekly sync team a"},
        {"weekly  sync: team a!", "weekly sync team a"},
        {"  Réunion d’équipe ＃２ ", "reunion d equipe 2"},
        {"1:1", "1 1"},
        {"—", ""},
    };
    for (const auto& [title, expected] : cases)
        EXPECT_EQ(MeetingBrief::normalizedTitle(u(title)), u(expected)) << title;
}

} // namespace
} // namespace korvel
