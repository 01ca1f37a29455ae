/*
 * Reads the beginning of a row's text through one SQLite blob handle, which is moved to the next
 * row when it can be and opened afresh otherwise. The handle stays in m_blob between calls and is
 * closed by the destructor, so the connection has to outlive the reader.
 */
#include "Storage/ClipboardTextReader.h"

#include "Storage/HistoryDatabaseError.h"
#include "Storage/SqliteStatement.h"

#include <sqlite3.h>

#include <algorithm>

namespace korvel {

// Closing a null handle does nothing, so a reader that never opened a row needs no check.
ClipboardTextReader::~ClipboardTextReader() { sqlite3_blob_close(m_blob); }

std::optional<ClipboardTextReader::Text> ClipboardTextReader::read(qint64 id, qint64 limit)
{
    // One handle moves from row to row; a row that is gone or NULL leaves it unusable.
    int status = m_blob ? sqlite3_blob_reopen(m_blob, id) : SQLITE_ERROR;
    if (status != SQLITE_OK) {
        sqlite3_blob_close(m_blob);
        m_blob = nullptr;
        status = sqlite3_blob_open(m_db, "main", "clipboard_entries", "text", id, 0, &m_blob);
    }
    if (status == SQLITE_ERROR) {
        sqlite3_blob_close(m_blob);
        m_blob = nullptr;
        return std::nullopt; // no such row, or no text in it
    }
    if (status != SQLITE_OK) {
        sqlite3_blob_close(m_blob);
        m_blob = nullptr;
        const bool unreadable = status == SQLITE_CORRUPT || status == SQLITE_NOTADB;
        throwHistoryDatabaseError(unreadable ? HistoryDatabaseError::Unreadable : HistoryDatabaseError::Execute,
                                  sqliteErrorMessage(m_db));
    }
    Text text;
    text.size = sqlite3_blob_bytes(m_blob);
    // A limit past the end is cut to the text's size and a negative one to zero: of 10 stored
    // bytes, a limit of 4 reads 4 and a limit of 50 reads 10.
    const qint64 count = std::clamp<qint64>(limit, 0, text.size);
    text.bytes = QByteArray(qsizetype(count), Qt::Uninitialized);
    status = count > 0 ? sqlite3_blob_read(m_blob, text.bytes.data(), int(count), 0) : SQLITE_OK;
    if (status != SQLITE_OK) {
        const bool unreadable = status == SQLITE_CORRUPT || status == SQLITE_NOTADB;
        throwHistoryDatabaseError(unreadable ? HistoryDatabaseError::Unreadable : HistoryDatabaseError::Execute,
                                  sqliteErrorMessage(m_db));
    }
    return text;
}

} // namespace korvel
