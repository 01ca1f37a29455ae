#include "Storage/SqliteStatement.h"

#include "Storage/HistoryDatabaseError.h"
#include "Storage/SqliteWriteAheadLog.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <cstring>

namespace korvel {

QString sqliteErrorMessage(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

namespace {

[[noreturn]] void throwError(int code, const QString& message)
{
    if (code == SQLITE_FULL)
        throwHistoryDatabaseError(HistoryDatabaseError::DiskFull,
                                  QCoreApplication::translate("HistoryDatabase", "The disk is full."));
    const bool unreadable = code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
    throwHistoryDatabaseError(unreadable ? HistoryDatabaseError::Unreadable : HistoryDatabaseError::Execute, message);
}

[[noreturn]] void throwLastError(sqlite3* db) { throwError(sqlite3_errcode(db), sqliteErrorMessage(db)); }

} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) : m_db(db)
{
    if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
        throwLastError(db); // a failed prepare leaves no statement to finalise
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_statement); }

void SqliteStatement::fail() const { throwLastError(m_db); }

void SqliteStatement::bind(int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    if (sqlite3_bind_text64(m_statement, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                            SQLITE_UTF8)
        != SQLITE_OK)
        fail();
}

void SqliteStatement::bind(int index, const std::optional<QString>& text)
{
    if (text) {
        bind(index, *text);
    } else if (sqlite3_bind_null(m_statement, index) != SQLITE_OK) {
        fail();
    }
}

void SqliteStatement::bindUtf8(int index, const QByteArray& text)
{
    // Without a NUL byte inside, the length is left to SQLite, which then knows the text ends
    // in one, as a QByteArray's does: a reader that needs that end (the search index's) takes
    // the text as it is instead of copying it to add one.
    const bool hasNul = std::memchr(text.constData(), 0, size_t(text.size())) != nullptr;
    const int status = hasNul ? sqlite3_bind_text64(m_statement, index, text.constData(),
                                                    sqlite3_uint64(text.size()), SQLITE_STATIC, SQLITE_UTF8)
                              : sqlite3_bind_text(m_statement, index, text.constData(), -1, SQLITE_STATIC);
    if (status != SQLITE_OK)
        fail();
}

void SqliteStatement::bind(int index, double value)
{
    if (sqlite3_bind_double(m_statement, index, value) != SQLITE_OK)
        fail();
}

void SqliteStatement::bind(int index, qint64 value)
{
    if (sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK)
        fail();
}

void SqliteStatement::bind(int index, int value)
{
    if (sqlite3_bind_int(m_statement, index, value) != SQLITE_OK)
        fail();
}

bool SqliteStatement::step()
{
    switch (sqlite3_step(m_statement)) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        return false;
    default:
        break;
    }
    const int code = sqlite3_errcode(m_db);
    const QString message = sqliteErrorMessage(m_db);
    // What a failed write put in the log is given back at once; inside a transaction, once
    // the transaction is rolled back.
    if (!sqlite3_stmt_readonly(m_statement) && sqlite3_get_autocommit(m_db))
        truncateWriteAheadLog(m_db);
    throwError(code, message);
}

void SqliteStatement::run()
{
    while (step()) {
    }
}

int SqliteStatement::changes() const { return sqlite3_changes(m_db); }

qint64 SqliteStatement::int64(int column) const { return sqlite3_column_int64(m_statement, column); }

double SqliteStatement::real(int column) const { return sqlite3_column_double(m_statement, column); }

std::optional<QString> SqliteStatement::text(int column) const
{
    if (sqlite3_column_type(m_statement, column) == SQLITE_NULL)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    return QString::fromUtf8(bytes, size);
}

} // namespace korvel
