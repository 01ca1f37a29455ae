/*
 * Checks when the search model searches, what it publishes and how a selected day narrows it, and
 * checks the day intervals against the Berlin calendar. The fixture gives the model three records,
 * which leaves a first search pending, so a test settles that one or steps through it before
 * judging later changes. The pause runs on the manual scheduler, while indexing and searching use
 * Qt's thread pool and post their results back. A result therefore needs both an advance of the
 * scheduler and a turn of this thread's event queue, which settle() combines.
 */
#include "Meetings/Search/MeetingSearchDays.h"
#include "Meetings/Search/MeetingSearchModel.h"
#include "SearchFixtures.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ThreadStates.h"

#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::searchMeeting;

using korvel::test::kBerlin;

// `n` sets the id, title and category together, so a test can tell from any of them which meeting
// it got. Each segment holds `word` once, so a query for that word finds `segments` hits in the
// meeting.
MeetingRecord meetingWith(int n, const QString& startedAtUtc, const QString& word, int segments)
{
    MeetingRecord record = searchMeeting(n, QStringLiteral("Meeting %1").arg(n), startedAtUtc);
    record.categories = {QStringLiteral("Topic %1").arg(n)};
    for (int s = 0; s < segments; ++s)
        record.transcript.append(test::segment(QStringLiteral("system-%1").arg(s), QStringLiteral("speaker-1"),
                                               QStringLiteral("%1 number %2").arg(word).arg(s), s));
    return record;
}

// Reduces hits to their meetings, so the ten segment hits of meeting 1 become one entry and the
// order of hits plays no part in a comparison.
QSet<QUuid> meetingsOf(const MeetingSearchResponse& response)
{
    QSet<QUuid> out;
    for (const MeetingSearchHit& hit : response.hits)
        out.insert(hit.meetingID);
    return out;
}

class MeetingSearchModelTest : public ::testing::Test {
protected:
    MeetingSearchModelTest()
    {
        // Two meetings on the same Berlin day (one of them 23:30 UTC the day before), one a day later.
        records = {meetingWith(1, QStringLiteral("2026-03-10T23:30:00Z"), QStringLiteral("alpha"), 10),
                         meetingWith(2, QStringLiteral("2026-03-11T10:00:00Z"), QStringLiteral("alpha"), 1),
                         meetingWith(3, QStringLiteral("2026-03-12T10:00:00Z"), QStringLiteral("beta"), 1)};
        model = std::make_unique<MeetingSearchModel>(scheduler, QString(), kBerlin);
        // Starts the first pause: isSearching() is already true when a test body begins.
        model->update(records);
    }

    // Lets the pause pass and waits for the search to publish.
    void settle()
    {
        // Just past the pause: SearchesOnlyAfterThePause finds the search still waiting at 0.12
        // and done after 0.01 more.
        scheduler.advance(seconds(0.13));
        // A failed ASSERT leaves settle() alone; the calling test carries on.
        ASSERT_TRUE(test::pumpUntil([&] { return !model->isSearching(); }));
    }

    // Order matters: the scheduler is built on the clock, and the model, declared last, is
    // destroyed before either.
    ManualClock clock;
    ManualScheduler scheduler{clock};
    QList<MeetingRecord> records;
    std::unique_ptr<MeetingSearchModel> model;
};

TEST_F(MeetingSearchModelTest, SearchesOnlyAfterThePause)
{
    EXPECT_TRUE(model->isSearching());
    scheduler.advance(seconds(0.12));
    // The index and any search started run on the thread pool and post their ends back.
    for (int step = 0; step < 2; ++step) {
        // Two rounds, because delivering the finished index could itself start a search. The
        // second round would bring in that search's result, so one begun too early shows in the
        // checks below.
        ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
        test::deliverPostedCalls();
    }
    EXPECT_TRUE(model->isSearching());
    EXPECT_EQ(model->allResponse(), MeetingSearchResponse{});
    scheduler.advance(seconds(0.01));
    ASSERT_TRUE(test::pumpUntil([&] { return !model->isSearching(); }));
    // The empty query matches all three meetings.
    EXPECT_EQ(model->allResponse().matchingMeetingDates.size(), 3);
    EXPECT_EQ(model->response(), model->allResponse());
    EXPECT_EQ(model->categories(), (QStringList{QStringLiteral("Topic 1"), QStringLiteral("Topic 2"), QStringLiteral("Topic 3")}));
}

TEST_F(MeetingSearchModelTest, CountsMatchingMeetingsPerLocalDay)
{
    settle();
    model->setQuery(QStringLiteral("alpha"));
    settle();
    // Ten matching segments of one meeting count once.
    EXPECT_EQ(model->dayCounts(), (QMap<QDate, int>{{QDate(2026, 3, 11), 2}}));
    // Hits are counted per segment: 10 from meeting 1 and 1 from meeting 2.
    EXPECT_EQ(model->allResponse().totalHitCount, 11);
}

TEST_F(MeetingSearchModelTest, ADayNarrowsTheResponseAndAnyOtherFilterClearsIt)
{
    settle();
    // The meeting starts at 11:00 in Berlin, so 15:00 shows that the day is compared and not the
    // time.
    model->setSelectedDate(QDateTime(QDate(2026, 3, 12), QTime(15, 0), kBerlin));
    settle();
    EXPECT_EQ(meetingsOf(model->response()), QSet<QUuid>{test::searchUuid(3)});
    // The unnarrowed response keeps the other days, so the counts still cover both 11 and 12
    // March.
    EXPECT_EQ(model->allResponse().matchingMeetingDates.size(), 3);
    EXPECT_EQ(model->dayCounts().size(), 2);

    model->setQuery(QStringLiteral("alpha"));
    // Read before settling: the setter itself drops the day, without waiting for the search.
    EXPECT_EQ(model->selectedDate(), std::nullopt);
    settle();
    EXPECT_EQ(model->response(), model->allResponse());
    EXPECT_EQ(meetingsOf(model->response()), (QSet<QUuid>{test::searchUuid(1), test::searchUuid(2)}));
}

TEST_F(MeetingSearchModelTest, SettingTheSameValueStartsNoSearch)
{
    model->setQuery(QStringLiteral("alpha"));
    model->setSelectedDate(QDateTime(QDate(2026, 3, 11), QTime(9, 0), kBerlin));
    settle();
    // Each call repeats the state the model is already in, a default or a value set above; an
    // unknown scope name changes nothing either.
    const std::function<void()> unchanged[] = {
        [&] { model->setQuery(QStringLiteral("alpha")); },
        [&] { model->setScope(MeetingSearchScope::all); },
        [&] { model->setCategory(std::nullopt); },
        [&] { model->setPerson(std::nullopt); },
        [&] { model->setSelectedDate(QDateTime(QDate(2026, 3, 11), QTime(9, 0), kBerlin)); },
        [&] { model->setScopeName(QStringLiteral("no such scope")); },
    };
    for (const auto& set : unchanged) {
        set();
        EXPECT_FALSE(model->isSearching());
    }
    // A real change after the loop shows that isSearching() would have turned true had one of
    // those calls counted.
    model->setCategory(QStringLiteral("Topic 2"));
    EXPECT_TRUE(model->isSearching());
    EXPECT_EQ(model->selectedDate(), std::nullopt);
}

TEST_F(MeetingSearchModelTest, RecordsChangingMidSearchPublishOnlyTheNewIndex)
{
    settle();
    model->setQuery(QStringLiteral("alpha"));
    // Part of the pause has passed when the records are replaced, so the query is still waiting
    // for its search.
    scheduler.advance(seconds(0.05));
    model->update({meetingWith(7, QStringLiteral("2026-04-01T10:00:00Z"), QStringLiteral("alpha"), 2)});
    QSignalSpy published(model.get(), &MeetingSearchModel::allResponseChanged);
    settle();
    // One publication for the query and the new records together, and it holds meeting 7 alone.
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(meetingsOf(model->allResponse()), QSet<QUuid>{test::searchUuid(7)});
    EXPECT_EQ(model->categories(), QStringList{QStringLiteral("Topic 7")});
}

TEST_F(MeetingSearchModelTest, AStaleCompletionPublishesNothing)
{
    settle();
    model->setQuery(QStringLiteral("alpha"));
    scheduler.advance(seconds(0.13));
    // The first search finishes on its worker, which the search woke; its completion waits in
    // this thread's queue, which nothing runs meanwhile.
    for (int attempt = 0; attempt < 60000 && !test::otherThreadsAsleep(); ++attempt)
        QThread::msleep(1);
    ASSERT_TRUE(test::otherThreadsAsleep());
    QSignalSpy published(model.get(), &MeetingSearchModel::allResponseChanged);
    // Changes the query while the finished "alpha" result is still queued. settle() then delivers
    // that result too, so a count of 1 shows that it was dropped.
    model->setQuery(QStringLiteral("beta"));
    settle();
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(meetingsOf(model->allResponse()), QSet<QUuid>{test::searchUuid(3)});
}

TEST(MeetingSearchDays, FollowTheLocalCalendar)
{
    struct Case {
        QDate day;
        double hours;
    };
    // Berlin's spring and autumn changes, and an ordinary day.
    const Case cases[] = {{QDate(2026, 3, 29), 23}, {QDate(2026, 10, 25), 25}, {QDate(2026, 3, 10), 24}};
    for (const Case& c : cases) {
        const MeetingSearchInterval interval = meetingSearchDayInterval(c.day, kBerlin);
        // For 29 March the interval must be 23 * 3600 = 82800 seconds, where adding a fixed 24
        // hours would give 86400.
        EXPECT_EQ(interval.start.secsTo(interval.end), qint64(c.hours * 3600)) << c.day.toString().toStdString();
        EXPECT_EQ(meetingSearchDay(interval.start, kBerlin), c.day);
        // The end is exclusive: one second before it still belongs to the day.
        EXPECT_EQ(meetingSearchDay(interval.end.addSecs(-1), kBerlin), c.day);
    }
}

} // namespace
} // namespace korvel
