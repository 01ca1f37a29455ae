#include "tests/Storage/HistoryTestSupport.h"

#include "Storage/SqliteWriteAheadLog.h"
#include "tests/support/SmallDisk.h"

#include <QFileInfo>

#include <sys/statvfs.h>

using namespace korvel;
using namespace korvel::test;

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

// A text of `size` bytes of words, as a log file holds them.
QByteArray textOfSize(qsizetype size)
{
    const QByteArray line = "a line of copied words, as a log or a data file holds them\n";
    return line.repeated(size / line.size() + 1).left(size);
}

// The size of the database's write-ahead log; 0 when there is none.
qint64 logSize(const HistoryDatabase& database) { return QFileInfo(database.databasePath() + QStringLiteral("-wal")).size(); }

qint64 freeBytes(const QString& folder)
{
    struct statvfs disk {};
    return ::statvfs(QFile::encodeName(folder).constData(), &disk) == 0 ? qint64(disk.f_bavail) * qint64(disk.f_frsize)
                                                                        : -1;
}

// A large write of each connection's kind: the clipboard's, and the recorder's index in a
// transaction.
const struct LargeWrite {
    const char* name;
    void (*write)(HistoryDatabase&, const QByteArray&);
} kLargeWrites[] = {
    {"a clipboard text",
     [](HistoryDatabase& database, const QByteArray& text) {
         database.addClipboardText(ClipboardEntryKind::Text, text, QStringLiteral("large"));
     }},
    {"a transcript",
     [](HistoryDatabase& database, const QByteArray& text) {
         database.inTransaction([&] {
             database.upsertTranscript(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/clips/long.m4a")),
                                       ReferenceDate{1}, 3600, QString::fromLatin1(text));
         });
     }},
};

} // namespace

// A write larger than the log is kept at leaves no log behind it, beside the other connection.
TEST_F(HistoryDatabaseTest, ALargeWriteLeavesNoLargeLogBehind)
{
    for (const LargeWrite& large : kLargeWrites) {
        SCOPED_TRACE(large.name);
        database();
        HistoryDatabase writer(clock);
        large.write(writer, textOfSize(3 * kWriteAheadLogLimit));
        EXPECT_LE(logSize(database()), kWriteAheadLogLimit);
    }
}

// A write the disk has no room for fails in Korvel's words; what was stored stays, and the room
// the write took is given back at once.
TEST(HistoryDatabaseOnAFullDisk, AFailedWriteSaysSoAndGivesItsRoomBack)
{
    for (const LargeWrite& large : kLargeWrites) {
        SCOPED_TRACE(large.name);
        SmallDisk disk(6 * kMegabyte);
        if (!disk.isMounted())
            GTEST_SKIP() << "mounting a small disk needs root";
        ManualClock clock{ReferenceDate{700000000}};
        HistoryDatabase database(clock, disk.path());
        database.addClipboardEntry(ClipboardEntryKind::Text, QStringLiteral("kept"), QStringLiteral("kept"));
        const qint64 room = freeBytes(disk.path());

        try {
            large.write(database, textOfSize(8 * kMegabyte));
            ADD_FAILURE() << "a write larger than the disk was stored";
        } catch (const HistoryDatabaseFailure& failure) {
            EXPECT_EQ(failure.code(), HistoryDatabaseError::DiskFull);
            EXPECT_EQ(failure.message(), QStringLiteral("The disk is full."));
        }
        EXPECT_GE(freeBytes(disk.path()), room);
        const auto entries = database.clipboardEntries({}, false, 10);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries.at(0).text, QStringLiteral("kept"));
    }
}
