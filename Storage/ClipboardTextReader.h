#pragma once
// Reads the text of clipboard history rows through SQLite's incremental I/O, so that a row's
// beginning is read without the rest of a long text: a statement's column would load the
// whole value. Private to the storage library; used on the database's thread while the
// caller's read sees the rows.

#include <QByteArray>

#include <optional>

struct sqlite3;
struct sqlite3_blob;

namespace korvel {

class ClipboardTextReader {
public:
    explicit ClipboardTextReader(sqlite3* db) : m_db(db) {}
    ~ClipboardTextReader();
    ClipboardTextReader(const ClipboardTextReader&) = delete;
    ClipboardTextReader& operator=(const ClipboardTextReader&) = delete;

    struct Text {
        QByteArray bytes; // UTF-8, as stored
        qint64 size = 0;  // of the whole text
    };
    // At most the first `limit` bytes of row `id`'s text; nullopt when there is no such row or
    // its text is NULL. Throws HistoryDatabaseFailure when the read fails.
    std::optional<Text> read(qint64 id, qint64 limit);

private:
    sqlite3* m_db;
    sqlite3_blob* m_blob = nullptr;
};

} // namespace korvel
