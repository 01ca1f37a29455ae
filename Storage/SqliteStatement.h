#pragma once
// One prepared SQLite statement, finalised when it goes out of scope. Failures throw
// HistoryDatabaseError::Execute with SQLite's message, Unreadable when SQLite finds the file
// damaged or not a database, or DiskFull. Private to the storage library.

#include <QByteArray>
#include <QString>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace korvel {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters count from 1. Text is copied by SQLite during the bind.
    void bind(int index, const QString& text);
    void bind(int index, const std::optional<QString>& text); // nullopt binds NULL
    // UTF-8 bytes bound as text without a copy, NUL bytes included: they must stay as they are
    // until the statement is gone.
    void bindUtf8(int index, const QByteArray& text);
    void bind(int index, double value);
    void bind(int index, qint64 value);
    void bind(int index, int value);

    // True for a row, false once the statement is done; throws on anything else, after
    // truncating the log when a write failed outside a transaction.
    bool step();
    // Steps until done, ignoring any rows.
    void run();
    // Rows that the last completed step changed.
    int changes() const;

    // Columns count from 0.
    qint64 int64(int column) const;
    double real(int column) const;
    std::optional<QString> text(int column) const; // nullopt for NULL

private:
    [[noreturn]] void fail() const;
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

// The connection's current error message.
QString sqliteErrorMessage(sqlite3* db);

} // namespace korvel
