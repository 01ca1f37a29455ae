/*
 * Lets history tests fill a HistoryDatabase under a hand-driven clock and look at the resulting
 * file with plain SQL. The fixture builds both connections on demand: raw() goes through
 * database() first, because the raw connection opens an existing file and does not create one. The
 * helpers for adding and finding entries use the HistoryDatabase interface, while RawDatabase
 * reports SQL errors as exceptions.
 */
#pragma once
// A history database in a temporary home, and a second, raw SQLite connection to the same
// file for what the tests set up or inspect behind the database's back.

#include "Core/Clock.h"
#include "Storage/HistoryDatabase.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace korvel::test {

// Owns its connection and closes it in the destructor. Copying is deleted because two copies would
// close the same handle.
class RawDatabase {
public:
    explicit RawDatabase(const QString& path)
    {
        // Without SQLITE_OPEN_CREATE a wrong path is an error instead of a new, empty database.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path.toStdString());
    }
    ~RawDatabase() { sqlite3_close(m_db); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void exec(const QString& sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            // SQLite allocated the message, so it is copied and then released with sqlite3_free
            // before the throw.
            const std::string message = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(message + " in " + sql.toStdString());
        }
    }
    // The first column of the first row, as text.
    QString value(const QString& sql)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        // Stays a null string when there is no row; a NULL column gives the same, as
        // sqlite3_column_text returns a null pointer for it.
        QString result;
        if (sqlite3_step(statement) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return result;
    }
    // The first column of every row, as text.
    QStringList column(const QString& sql)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        QStringList result;
        // A NULL still adds an empty element, so the list length matches the number of rows read.
        while (sqlite3_step(statement) == SQLITE_ROW)
            result.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* m_db = nullptr;
};

// SQL text literal (the tests' own fixed values).
inline QString sqlText(const QString& text)
{
    QString quoted = text;
    // Doubling is SQL's escape for a quote: it's becomes 'it''s'.
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// Open file descriptors of this process that refer to `path`.
inline int openDescriptorsOf(const QString& path)
{
    int count = 0;
    // Resolves symlinks so that the path matches the link targets in /proc. For a missing file it
    // is empty, and the count stays 0.
    const QString target = QFileInfo(path).canonicalFilePath();
    // /proc/self/fd is Linux-specific. QDir::System also lists entries that are not regular files,
    // such as sockets and pipes; their targets do not match.
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System))
        if (!target.isEmpty() && fd.symLinkTarget() == target)
            ++count;
    return count;
}

class HistoryDatabaseTest : public ::testing::Test {
protected:
    HistoryDatabase& database()
    {
        if (!m_database)
            m_database = std::make_unique<HistoryDatabase>(clock);
        return *m_database;
    }
    RawDatabase& raw()
    {
        if (!m_raw)
            m_raw = std::make_unique<RawDatabase>(database().databasePath());
        return *m_raw;
    }
    // A text entry captured `seconds` after the previous step.
    void addText(const QString& text, const QString& hash, double seconds = 1)
    {
        // Advancing before the insert gives each entry a later time than the one before, as long
        // as seconds is positive.
        clock.advance(korvel::seconds(seconds));
        database().addClipboardEntry(ClipboardEntryKind::Text, text, hash);
    }
    QStringList texts(const QString& query, bool favouritesOnly = false, int limit = 1000)
    {
        QStringList result;
        for (const auto& entry : database().clipboardEntries(query, favouritesOnly, limit))
            result.append(entry.text);
        return result;
    }
    qint64 idOf(const QString& text)
    {
        // An empty query lists entries without a text filter. If several share the text, the first
        // one returned wins; if none does, the test is marked failed but continues with -1.
        for (const auto& entry : database().clipboardEntries({}, false, 100000))
            if (entry.text == text)
                return entry.id;
        ADD_FAILURE() << "no entry " << text.toStdString();
        return -1;
    }

    // Declaration order matters: members are destroyed in reverse, so the raw connection closes
    // first, then the database, then the clock, and the temporary home goes last.
    TemporaryHome home;
    ManualClock clock{ReferenceDate{700000000}};

private:
    std::unique_ptr<HistoryDatabase> m_database;
    std::unique_ptr<RawDatabase> m_raw;
};

} // namespace korvel::test
