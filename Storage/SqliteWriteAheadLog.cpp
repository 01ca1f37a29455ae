#include "Storage/SqliteWriteAheadLog.h"

#include "Core/Log.h"
#include "Storage/SqliteStatement.h"

#include <sqlite3.h>

namespace korvel {

namespace {

void truncateLog(sqlite3* db, const char* name)
{
    if (sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK)
        qCWarning(lcStorage, "The history database's log could not be truncated: %s",
                  qPrintable(sqliteErrorMessage(db)));
}

// SQLite's hook after each commit, in place of its automatic checkpoint every 1,000 pages.
int checkpointAfterCommit(void* pageSize, sqlite3* db, const char* name, int pages)
{
    if (qint64(pages) * reinterpret_cast<qintptr>(pageSize) > kWriteAheadLogLimit)
        truncateLog(db, name);
    else
        // Busy only while the other connection checkpoints; the next commit copies what is left.
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // An error here would fail the statement although its commit took place.
    return SQLITE_OK;
}

} // namespace

void keepWriteAheadLogSmall(sqlite3* db)
{
    const QByteArray limit = "PRAGMA journal_size_limit = " + QByteArray::number(kWriteAheadLogLimit);
    SqliteStatement(db, limit.constData()).run();
    SqliteStatement pageSize(db, "PRAGMA page_size");
    const qintptr bytes = pageSize.step() ? qintptr(pageSize.int64(0)) : 0;
    pageSize.run();
    sqlite3_wal_hook(db, checkpointAfterCommit, reinterpret_cast<void*>(bytes));
}

void truncateWriteAheadLog(sqlite3* db) { truncateLog(db, nullptr); }

} // namespace korvel
