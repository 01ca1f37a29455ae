/*
 * Checks how transcripts are stored and searched in the history database, going through its public
 * calls and using raw SQL where a stored column or an odd row is needed. A row belongs to a
 * recording id, so the small helpers turn a number into a fixed id and audio path, and expected
 * results are lists of those ids in order. The first two tests work with the fixture's database
 * alone. The last two open a second HistoryDatabase to check that rows pass between the two and
 * that a write waits for the other's transaction.
 */
#include "tests/Storage/HistoryTestSupport.h"
#include "tests/support/ThreadStates.h"

#include "Core/Uuid.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace korvel;
using namespace korvel::test;

namespace {

// The number is padded to twelve decimal digits, so uuid(7) ends in 000000000007 and names the
// same recording wherever it appears in a test.
QUuid uuid(int n) { return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))); }

QUrl audio(int n) { return QUrl::fromLocalFile(QStringLiteral("/home/u/Recordings/take %1.m4a").arg(n)); }

// Keeps the order of the results, so comparing with a list checks the ranking as well as which
// rows were found.
QList<QUuid> ids(const std::vector<TranscriptSearchResult>& results)
{
    QList<QUuid> list;
    for (const auto& result : results)
        list.append(result.recordingID);
    return list;
}

} // namespace

TEST_F(HistoryDatabaseTest, AnUpsertReplacesTheRowOfItsRecording)
{
    database().upsertTranscript(uuid(1), audio(1), ReferenceDate{10}, 5, QStringLiteral("first words"));
    // Moves the time between the two writes, so updated_at shows which of them it comes from.
    clock.advance(seconds(60));
    database().upsertTranscript(uuid(1), audio(2), ReferenceDate{20}, 7.5, QStringLiteral("second thoughts"));

    EXPECT_EQ(raw().value(QStringLiteral("SELECT COUNT(*) FROM transcripts")), QStringLiteral("1"));
    EXPECT_EQ(raw().value(QStringLiteral("SELECT updated_at FROM transcripts")).toDouble(), clock.now().unixSeconds());
    const std::vector<TranscriptSearchResult> expected{
        {uuid(1), audio(2), ReferenceDate{20}, 7.5, QStringLiteral("second thoughts")}};
    EXPECT_EQ(database().searchTranscripts({}, 10), expected);
    EXPECT_EQ(database().searchTranscripts(QStringLiteral("thou"), 10), expected);
    // The word stood only in the replaced text, so a hit here would mean the index still held the
    // old row.
    EXPECT_TRUE(database().searchTranscripts(QStringLiteral("first"), 10).empty());

    // The same values again (every start-up) leave the row and its index as they were.
    const double updatedAt = clock.now().unixSeconds();
    // Without this step a rewritten updated_at would equal the old one and the check below could
    // not notice it.
    clock.advance(seconds(60));
    database().upsertTranscript(uuid(1), audio(2), ReferenceDate{20}, 7.5, QStringLiteral("second thoughts"));
    EXPECT_EQ(raw().value(QStringLiteral("SELECT updated_at FROM transcripts")).toDouble(), updatedAt);
    EXPECT_EQ(database().searchTranscripts(QStringLiteral("thou"), 10), expected);

    database().removeTranscript(uuid(1));
    // The second removal finds no row and has to pass quietly.
    database().removeTranscript(uuid(1));
    EXPECT_TRUE(database().searchTranscripts({}, 10).empty());
}

TEST_F(HistoryDatabaseTest, TranscriptSearchSkipsRowsThatAreNotRecordingsAndEmptyTranscripts)
{
    database().upsertTranscript(uuid(1), audio(1), ReferenceDate{30}, 1, QStringLiteral("budget 100% agreed"));
    database().upsertTranscript(uuid(2), audio(2), ReferenceDate{20}, 1, QStringLiteral("budget review done"));
    database().upsertTranscript(uuid(3), audio(3), ReferenceDate{40}, 1, QString());
    // Raw SQL is needed because upsertTranscript takes a QUuid and this id is not one. The row's
    // date, 50, is the newest, so it would lead the list if it were not skipped.
    raw().exec(QStringLiteral("INSERT INTO transcripts(recording_id, audio_url, recorded_at, duration, transcript, "
                              "updated_at) VALUES ('not-a-uuid', 'file:///x.m4a', 50, 1, 'budget 100% bogus', 0)"));

    // Recording 1, dated 30, comes before recording 2, dated 20. The percent sign is searched as a
    // plain character: as a wildcard it would also bring in recording 2.
    const struct {
        QString query;
        QList<QUuid> found;
    } cases[] = {
        {QString(), {uuid(1), uuid(2)}},
        {QStringLiteral("BUDGET"), {uuid(1), uuid(2)}},
        {QStringLiteral("budget rev"), {uuid(2)}},
        {QStringLiteral("%"), {uuid(1)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(database().searchTranscripts(c.query, 2147483647)), c.found) << c.query.toStdString();
    // The two skipped rows are newer (50 and 40) than recording 1 (30), so the limit must count
    // only rows that may be returned. Cutting first would leave an empty list.
    EXPECT_EQ(ids(database().searchTranscripts({}, 1)), QList<QUuid>{uuid(1)});
}

TEST_F(HistoryDatabaseTest, ARowWrittenByOneConnectionIsReadByTheOther)
{
    HistoryDatabase recorder(clock);
    recorder.upsertTranscript(uuid(7), audio(7), ReferenceDate{1}, 2, QStringLiteral("shared file"));
    addText(QStringLiteral("clipboard side"), QStringLiteral("c"));

    EXPECT_EQ(ids(database().searchTranscripts(QStringLiteral("shared"), 10)), QList<QUuid>{uuid(7)});
    EXPECT_EQ(recorder.clipboardEntries(QStringLiteral("side"), false, 10).size(), 1u);
}

TEST_F(HistoryDatabaseTest, AWriteWaitsForTheOtherConnectionsTransaction)
{
    // Called before the other thread starts, so the first use of this connection is over before
    // the transaction is held.
    database();
    HistoryDatabase recorder; // its own clock: the test's is advanced on this thread
    std::promise<void> begun;
    std::atomic<bool> writing = false;
    // Taken here because this thread does the write that has to wait; the other thread watches it
    // by this id.
    const pid_t writer = test::currentThreadID();
    std::thread indexing([&] {
        recorder.inTransaction([&] {
            recorder.upsertTranscript(uuid(8), audio(8), ReferenceDate{1}, 2, QStringLiteral("held a while"));
            begun.set_value();
            // Held until the write below has come to wait for it.
            while (!writing || !test::isAsleep(writer))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    });
    // Returns only once the transaction has written its row, so the write below cannot get in
    // ahead of it.
    begun.get_future().wait();
    // This thread also sleeps in the wait above. The flag keeps the other thread from taking that
    // sleep for the waiting write and ending its transaction too early.
    writing = true;
    EXPECT_NO_THROW(addText(QStringLiteral("copied meanwhile"), QStringLiteral("m")));
    indexing.join();
    EXPECT_EQ(texts(QString()), QStringList{QStringLiteral("copied meanwhile")});
    EXPECT_EQ(ids(database().searchTranscripts(QStringLiteral("held"), 10)), QList<QUuid>{uuid(8)});
}
