#pragma once
// Keeps the write-ahead log of a database in WAL mode from holding the disk. Every commit is
// checkpointed at once, so the database file holds every committed page. A commit that leaves
// more than kWriteAheadLogLimit in the log (a large write) has the log truncated to nothing;
// a log that is reused is cut back to kWriteAheadLogLimit by the journal size limit. A failed
// write's pages are given back at once by truncating the log, which then needs no room on the
// disk, since nothing in it waits to be copied to the database file. Private to the storage
// library.

#include <QtGlobal>

struct sqlite3;

namespace korvel {

// The log kept between writes, in bytes; a commit that leaves more is a large write.
inline constexpr qint64 kWriteAheadLogLimit = 4 * 1024 * 1024;

// Sets the journal size limit and the checkpoint after every commit on `db`, a connection in
// WAL mode.
void keepWriteAheadLogSmall(sqlite3* db);
// Copies the log into the database file and truncates it to nothing; outside a transaction.
// A failure (another connection still reads from the log) is logged, not thrown.
void truncateWriteAheadLog(sqlite3* db);

} // namespace korvel
