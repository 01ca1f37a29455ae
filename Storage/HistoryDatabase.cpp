/*
 * Keeps clipboard entries and recording transcripts in one SQLite file, while image bytes go to
 * files of their own whose paths the rows hold. Opening comes first: it puts an unreadable file
 * aside, copies the template when there is no database, and leaves a checked connection in m_db
 * for the other methods. Adding an image writes its files before the row, and deleting takes the
 * row before the files, so a failure in between does not leave a row without its image. Searches
 * list by date for an empty query and otherwise use the full-text tables or LIKE.
 */
#include "Storage/HistoryDatabase.h"

#include "Core/AtomicFile.h"
#include "Core/AtomicFileTemporary.h"
#include "Core/Log.h"
#include "Core/Text/DrawnText.h"
#include "Core/Uuid.h"
#include "Platform/StandardLocations.h"
#include "Storage/ClipboardAssetFiles.h"
#include "Storage/ClipboardTextReader.h"
#include "Storage/HistorySearchQuery.h"
#include "Storage/SqliteStatement.h"
#include "Storage/SqliteWriteAheadLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel {

namespace {

const char* const kAssetsFolderName = "ClipboardHistory";
const char* const kDatabaseFileName = "history.sqlite3";
// Has to equal the user_version stored in the template as well: a fresh copy goes through the same
// check as an old file, and a mismatch makes opening fail.
constexpr int kSchemaVersion = 2;
// Four tables and six triggers, the names listed in validateSchema's query. A name added there
// without raising this number makes each database look incomplete.
constexpr int kSchemaObjectCount = 10;

QString tr(const char* text) { return QCoreApplication::translate("HistoryDatabase", text); }

[[noreturn]] void throwOpen(const QString& message) { throwHistoryDatabaseError(HistoryDatabaseError::Open, message); }

// The Unreadable code is what makes open() move a file aside and start a new history, so it
// belongs to damage or a wrong schema and not to passing failures such as a lock.
[[noreturn]] void throwUnreadable(const QString& message)
{
    throwHistoryDatabaseError(HistoryDatabaseError::Unreadable, message);
}

[[noreturn]] void throwExecute(const QString& message)
{
    throwHistoryDatabaseError(HistoryDatabaseError::Execute, message);
}

// Throws a plain KorvelError, which carries no HistoryDatabaseError code, for failures of the file
// system rather than of SQLite.
[[noreturn]] void throwFileError(const QString& sentence, const QString& reason)
{
    throw KorvelError(messageWithSystemError(sentence, reason));
}

// Copied content lives here, so the folder is the user's alone.
void createAssetsDirectory(const QString& base, const QString& assets)
{
    // mkpath also creates missing parents, which the single-level mkdir below cannot do.
    if (!QDir().mkpath(base))
        throwFileError(tr("Couldn't create the clipboard history folder."), tr("The folder could not be created."));
    // The mode is given at creation, so there is no moment when others could enter the new folder.
    // EEXIST is the ordinary case from the second start on. The error number is saved first
    // because later calls may overwrite errno.
    if (::mkdir(QFile::encodeName(assets).constData(), 0700) != 0 && errno != EEXIST) {
        const int error = errno;
        throwFileError(tr("Couldn't create the clipboard history folder."), systemErrorDescription(error));
    }
}

// Places a copy of the template at `databasePath` whole or not at all: it is written under a
// name of its own and linked into place. False when another opener placed one first.
bool copyTemplate(const QString& templatePath, const QString& databasePath)
{
    if (!QFileInfo::exists(templatePath))
        throwOpen(tr("The history database is missing from the app bundle."));
    // The staged file lies in the database's own folder because a hard link cannot cross file
    // systems. The unique suffix keeps two openers from writing to the same staged file.
    const QString staged = databasePath + QStringLiteral(".new-") + newUuidString();
    QFile source(templatePath);
    if (!source.copy(staged))
        throwFileError(tr("Couldn't copy the history database template."), source.errorString());
    // A copy out of the resources is read-only, and the database holds copied content.
    if (!QFile::setPermissions(staged, QFile::ReadOwner | QFile::WriteOwner)) {
        QFile::remove(staged);
        throwFileError(tr("Couldn't copy the history database template."), tr("Its permissions could not be set."));
    }
    // link() fails with EEXIST when the name is taken, where a rename would replace the file. An
    // opener that comes second therefore cannot overwrite a database the first one is already
    // using. Removing the staged name afterwards drops one of two names, and the content stays
    // under the other.
    const int linked = ::link(QFile::encodeName(staged).constData(), QFile::encodeName(databasePath).constData());
    const int error = errno;
    QFile::remove(staged);
    if (linked == 0)
        return true;
    if (error == EEXIST)
        return false;
    throwFileError(tr("Couldn't copy the history database template."), systemErrorDescription(error));
}

// What is at a path, without following a symbolic link; Missing also when it cannot be
// looked at, so that the copy or rename that follows reports why.
enum class PathEntry { Missing, File, Other };

// lstat looks at the link itself, so a link whose target is gone counts as Other and is put aside;
// following it would report Missing, and the later link() would then fail on the taken name.
PathEntry pathEntry(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return PathEntry::Missing;
    return S_ISREG(status.st_mode) ? PathEntry::File : PathEntry::Other;
}

// SQLite's files beside a database in WAL mode; they belong to it and move with it.
const char* const kCompanionSuffixes[] = {"-wal", "-shm"};

// Moves the entry at `path` (whatever it is: a link moves as a link) and its companion files
// to "<name>.unreadable", numbered when that name is taken; returns the new path.
QString keepAside(const QString& path)
{
    // The first name has no number: "history.sqlite3.unreadable", then
    // "history.sqlite3.unreadable-2", up to "-100". When all hundred are taken the method throws,
    // and opening fails without touching the file.
    constexpr int kNames = 100;
    const QString base = path + QStringLiteral(".unreadable");
    for (int number = 1; number <= kNames; ++number) {
        const QString candidate = number == 1 ? base : base + QLatin1Char('-') + QString::number(number);
        // Never over an earlier kept copy: each damaged file the user had stays.
        bool taken = pathEntry(candidate) != PathEntry::Missing;
        // The companion names must be free too. A stray "-wal" beside the kept file would be taken
        // by SQLite for that file's own log, and moving ours there would overwrite it.
        for (const char* suffix : kCompanionSuffixes)
            taken = taken || pathEntry(candidate + QLatin1String(suffix)) != PathEntry::Missing;
        if (taken)
            continue;
        const auto move = [](const QString& from, const QString& to) {
            if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
                const int error = errno;
                throwFileError(tr("Couldn't put the unreadable clipboard history aside."),
                               systemErrorDescription(error));
            }
        };
        // The companions must follow the database. A "-wal" left under the old name would lie
        // beside the new copy that open() places there, although it belongs to the old one. A
        // failed move throws, so no new copy is made after it.
        move(path, candidate);
        for (const char* suffix : kCompanionSuffixes)
            if (pathEntry(path + QLatin1String(suffix)) != PathEntry::Missing)
                move(path + QLatin1String(suffix), candidate + QLatin1String(suffix));
        return candidate;
    }
    throwFileError(tr("Couldn't put the unreadable clipboard history aside."), tr("Every name for it is taken."));
}

// Bytes of an entry's text read for its row: enough UTF-8 for drawnText to cut at
// kDrawnTextLength and look past the cut for the character's end, whatever the characters,
// since no UTF-16 unit takes more than three bytes.
constexpr qint64 kPreviewBytes = 3 * (kDrawnTextLength + 128);

// Columns: recording_id, audio_url, recorded_at, duration, transcript. Nothing for a row that
// is not a recording.
std::optional<TranscriptSearchResult> readTranscript(const SqliteStatement& row)
{
    // Each check drops the row quietly instead of failing the whole search.
    const auto recordingID = row.text(0);
    const auto id = recordingID ? parseUuid(*recordingID) : std::nullopt;
    const auto audio = row.text(1);
    const QUrl url = audio ? QUrl(*audio, QUrl::StrictMode) : QUrl();
    const auto transcript = row.text(4);
    // A NULL audio_url has become an empty QUrl above, so it is refused here as well. An empty
    // transcript passes; only a NULL one is dropped.
    if (!id || !url.isValid() || url.isEmpty() || !transcript)
        return std::nullopt;
    return TranscriptSearchResult{*id, url, ReferenceDate::fromUnixSeconds(row.real(2)), row.real(3), *transcript};
}

// Rows dropped here were already counted by the statement's LIMIT, so a caller can get fewer
// results than it asked for even when more rows match.
std::vector<TranscriptSearchResult> readTranscripts(SqliteStatement& statement)
{
    std::vector<TranscriptSearchResult> results;
    while (statement.step())
        if (auto result = readTranscript(statement))
            results.push_back(std::move(*result));
    return results;
}

// Runs `read` on one snapshot of the database, so that its statements see the same rows; it
// nests inside a transaction of the caller's.
template <typename Read>
auto onOneSnapshot(sqlite3* db, Read&& read)
{
    // A savepoint opens a transaction when none is active and nests inside one that is, which a
    // plain BEGIN cannot do. The snapshot itself is taken at the first read after it.
    SqliteStatement(db, "SAVEPOINT snapshot").run();
    try {
        // The statements inside `read` end when it returns, before the release, so the result has
        // to own its data and not refer to them.
        auto result = read();
        SqliteStatement(db, "RELEASE snapshot").run();
        return result;
    } catch (...) {
        // Released even after a failure, since an open savepoint would hold the old snapshot and
        // keep the connection in a transaction. An error from this release is swallowed so that
        // the caller sees the first one.
        try {
            SqliteStatement(db, "RELEASE snapshot").run();
        } catch (const KorvelError&) {
        }
        throw;
    }
}

// Expects two path columns, payload and thumbnail. NULL columns are skipped, so an image without a
// thumbnail adds one path and not an empty second one.
void collectPaths(SqliteStatement& statement, QStringList& paths)
{
    while (statement.step()) {
        for (int column = 0; column < 2; ++column)
            if (const auto path = statement.text(column))
                paths.append(*path);
    }
}

} // namespace

QString HistoryDatabase::bundledTemplatePath() { return QStringLiteral(":/Resources/History.sqlite3"); }

// The clock is kept by reference and has to outlive this object. When open() throws, the
// destructor does not run, which is why openConnection closes its own handle on failure.
HistoryDatabase::HistoryDatabase(const Clock& clock, const std::optional<QString>& directory,
                                 const QString& templatePath)
    : m_clock(clock)
{
    const QString base = directory ? *directory : applicationSupportDirectory();
    m_assetsDirectory = base + QLatin1Char('/') + QLatin1String(kAssetsFolderName);
    open(templatePath);
}

// sqlite3_close refuses a connection that still has statements or blob handles. These are locals
// of the methods here, so they are gone by now, and they should stay so.
HistoryDatabase::~HistoryDatabase() { sqlite3_close(m_db); }

void HistoryDatabase::removeImageLeftovers() const
{
    removeAtomicWriteLeftovers(m_assetsDirectory, isClipboardImageFileName, lcStorage);
}

QString HistoryDatabase::databasePath() const
{
    return m_assetsDirectory + QLatin1Char('/') + QLatin1String(kDatabaseFileName);
}

void HistoryDatabase::open(const QString& templatePath)
{
    createAssetsDirectory(QFileInfo(m_assetsDirectory).path(), m_assetsDirectory);
    const QString path = databasePath();
    const PathEntry entry = pathEntry(path);
    // A regular file is tried as it is, and success ends the opening here. Otherwise the path is
    // cleared if something is there, and a template copy takes its place.
    if (entry == PathEntry::File) {
        try {
            openConnection(path);
            return;
        } catch (const HistoryDatabaseFailure& failure) {
            // With any other code, such as Open for a file that could not be opened, the history
            // may be intact. It stays where it is and the caller gets the error.
            if (failure.code() != HistoryDatabaseError::Unreadable)
                throw;
            qCWarning(lcStorage, "The clipboard history %s could not be read: %s", qPrintable(path),
                      qPrintable(failure.message()));
        }
    }
    // A folder, a link or another special file is never opened: a link could lead to
    // another program's file.
    if (entry != PathEntry::Missing) {
        m_keptAsidePath = keepAside(path);
        qCWarning(lcStorage, "The unreadable clipboard history was kept as %s; a new one is started.",
                  qPrintable(m_keptAsidePath));
    }
    // False means another opener placed its copy first. That database is opened like an existing
    // one and is not removed on failure, because it is not this object's copy.
    if (!copyTemplate(templatePath, path)) {
        openConnection(path);
        return;
    }
    try {
        openConnection(path);
    } catch (...) {
        // A template this version cannot use is no user's history: its copy does not stay.
        QFile::remove(path);
        throw;
    }
}

void HistoryDatabase::openConnection(const QString& path)
{
    sqlite3* db = nullptr;
    // SQLITE_OPEN_CREATE is left out on purpose of the flow in open(): a file that vanished
    // meanwhile gives an error here instead of an empty database without tables.
    const int status = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    // SQLite usually hands back a handle even when opening fails. It holds the error message, so
    // the message is read before the handle is closed; closing a null one does nothing.
    if (status != SQLITE_OK || !db) {
        const QString message = db ? sqliteErrorMessage(db) : tr("Unknown SQLite error");
        sqlite3_close(db);
        throwOpen(message);
    }
    // Set before the checks because validateSchema and execute work on m_db. The catch block below
    // takes it back when one of them fails.
    m_db = db;
    // The clipboard's and the recorder's connections write from different threads: a write
    // waits for the other's transaction to end instead of failing at once.
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    try {
        // Checked before anything is written, so a file that is put aside stays as it was.
        validateSchema();
        // Turning a fresh copy to WAL needs the file to itself: SQLite answers "locked" at once,
        // without waiting, while another opener reads it, so the switch is asked for again.
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            try {
                execute("PRAGMA journal_mode = WAL");
                break;
            } catch (const KorvelError&) {
                // Only a busy database is worth another try; other errors are rethrown at once.
                // With 5 ms between tries and a limit of 5000 ms, that is about a thousand tries
                // at most.
                if (sqlite3_errcode(m_db) != SQLITE_BUSY || waited.elapsed() > kBusyTimeoutMs)
                    throw;
                QThread::msleep(5);
            }
        }
        keepWriteAheadLogSmall(m_db);
        // SQLite keeps this setting per connection and not in the file, so it has to be asked for
        // at each opening. It has no effect inside a transaction.
        execute("PRAGMA foreign_keys = ON");
    } catch (...) {
        // The handle must be closed before the exception leaves: open() may then move the file
        // away and call this method again, which would overwrite m_db and leak the first
        // connection.
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
}

void HistoryDatabase::validateSchema()
{
    {
        SqliteStatement version(m_db, "PRAGMA user_version");
        if (!version.step())
            throwUnreadable(tr("The history database version could not be read."));
        const qint64 value = version.int64(0);
        version.run();
        // The version must be equal, not merely high enough: a file of version 1 and one of
        // version 3 are both refused, and open() then puts them aside.
        if (value != kSchemaVersion)
            throwUnreadable(tr("The history database is of version %1; this version of Korvel reads version %2.")
                                .arg(value)
                                .arg(kSchemaVersion));
    }
    // A table or trigger name occurs once in sqlite_master, so a count of 10 means each listed
    // name is there; with one trigger missing the count is 9. The triggers matter because no
    // statement in this class writes to the full-text tables itself. Columns are not checked.
    SqliteStatement objects(m_db, "SELECT COUNT(*) FROM sqlite_master\n"
                                  "WHERE (type = 'table' AND name IN (\n"
                                  "    'clipboard_entries', 'clipboard_entries_fts', 'transcripts', 'transcripts_fts'\n"
                                  ")) OR (type = 'trigger' AND name IN (\n"
                                  "    'clipboard_entries_ai', 'clipboard_entries_ad', 'clipboard_entries_au',\n"
                                  "    'transcripts_ai', 'transcripts_ad', 'transcripts_au'\n"
                                  "))");
    if (!objects.step())
        throwUnreadable(tr("The history database schema could not be inspected."));
    if (objects.int64(0) != kSchemaObjectCount)
        throwUnreadable(tr("The history database schema is incomplete."));
    objects.run();
}

void HistoryDatabase::execute(const char* sql)
{
    SqliteStatement statement(m_db, sql);
    statement.run();
}

double HistoryDatabase::now() const { return m_clock.now().unixSeconds(); }

void HistoryDatabase::inTransaction(const std::function<void()>& work)
{
    // IMMEDIATE takes the write lock now, so waiting for the other connection happens here, before
    // any work is done. A transaction that began with a read could be refused the lock midway
    // without a wait. SQLite does not nest BEGIN, so `work` must not call inTransaction again. A
    // failed BEGIN lies outside the try, since there is nothing to roll back.
    execute("BEGIN IMMEDIATE");
    try {
        work();
        execute("COMMIT");
    } catch (...) {
        // SQLite may already have rolled back by itself, for example when the disk is full, and
        // then ROLLBACK fails. That error is dropped so that the original one reaches the caller.
        try {
            execute("ROLLBACK");
        } catch (const KorvelError&) {
        }
        // What the transaction put in the log is given back at once.
        truncateWriteAheadLog(m_db);
        throw;
    }
}

// created_at is the sort key of the list, so a new time moves the entry to the top. An id without
// a row changes nothing and is not reported.
void HistoryDatabase::touchClipboardEntry(qint64 id)
{
    SqliteStatement statement(m_db, "UPDATE clipboard_entries SET created_at = ? WHERE id = ?");
    statement.bind(1, now());
    statement.bind(2, id);
    statement.run();
}

// Serves insertClipboardEntry as its test for duplicates. SQLite counts matched rows as changed
// even when the value stays the same, so true means that a row with this hash exists.
bool HistoryDatabase::touchClipboardEntry(const QString& contentHash)
{
    SqliteStatement statement(m_db, "UPDATE clipboard_entries SET created_at = ? WHERE content_hash = ?");
    statement.bind(1, now());
    statement.bind(2, contentHash);
    statement.run();
    return statement.changes() > 0;
}

void HistoryDatabase::addClipboardEntry(ClipboardEntryKind kind, const QString& text, const QString& contentHash,
                                        const std::optional<QByteArray>& imageData,
                                        const std::optional<QByteArray>& thumbnailData,
                                        const std::optional<QUrl>& externalURL)
{
    insertClipboardEntry(kind, text.toUtf8(), contentHash, imageData, thumbnailData, externalURL);
}

void HistoryDatabase::addClipboardText(ClipboardEntryKind kind, const QByteArray& utf8Text, const QString& contentHash)
{
    insertClipboardEntry(kind, utf8Text, contentHash, std::nullopt, std::nullopt, std::nullopt);
}

void HistoryDatabase::insertClipboardEntry(ClipboardEntryKind kind, const QByteArray& utf8Text,
                                           const QString& contentHash, const std::optional<QByteArray>& imageData,
                                           const std::optional<QByteArray>& thumbnailData,
                                           const std::optional<QUrl>& externalURL)
{
    // For a known hash only the time changes: the kind, text, images and URL passed in are
    // ignored, and the stored row keeps its own.
    if (touchClipboardEntry(contentHash))
        return;

    std::optional<QString> payloadPath;
    // A URL that is not a local file gives just its path part, without scheme or host. Image data
    // replaces this value below, so the image's path wins when both are given.
    if (externalURL)
        payloadPath = externalURL->isLocalFile() ? externalURL->toLocalFile() : externalURL->path();
    std::optional<QString> thumbnailPath;
    QStringList created;
    try {
        if (imageData) {
            // Image and thumbnail share one fresh name and differ in the suffix, which keeps the
            // pair together and clear of earlier files.
            const QString name = newUuidString();
            const auto writeAsset = [&](const QString& path, const QByteArray& data) {
                // Image files hold copied content: the user's alone.
                writeFileAtomically(path, data, FileAccess::ownerOnly);
                // Listed only after the write has succeeded, so the cleanup below removes just the
                // files that this call completed.
                created.append(path);
            };
            payloadPath = m_assetsDirectory + QLatin1Char('/') + name + kClipboardImageSuffix;
            writeAsset(*payloadPath, *imageData);
            // A thumbnail is stored only together with image data; one passed alone is ignored.
            if (thumbnailData) {
                thumbnailPath = m_assetsDirectory + QLatin1Char('/') + name + kClipboardThumbnailSuffix;
                writeAsset(*thumbnailPath, *thumbnailData);
            }
        }
        SqliteStatement insert(
            m_db, "INSERT INTO clipboard_entries(kind, text, payload_path, thumbnail_path, created_at, content_hash)\n"
                  "VALUES (?, ?, ?, ?, ?, ?)");
        insert.bind(1, rawValue(kind));
        insert.bindUtf8(2, utf8Text);
        insert.bind(3, payloadPath);
        insert.bind(4, thumbnailPath);
        insert.bind(5, now());
        insert.bind(6, contentHash);
        insert.run();
    } catch (...) {
        // Without a row nothing would refer to these files again, so they are removed when a later
        // write or the insert fails. The original exception then goes on to the caller.
        for (const QString& path : std::as_const(created))
            QFile::remove(path);
        throw;
    }
}

void HistoryDatabase::setClipboardFavourite(qint64 id, bool isFavourite)
{
    const int flag = isFavourite ? 1 : 0;
    // The cap is tested inside the UPDATE, so the other connection cannot add a favourite between
    // counting and writing. Clearing passes because the flag is 0, and a row that is already a
    // favourite passes at any count. For a new one, 99 favourites let it in as the hundredth,
    // while 100 stop it.
    SqliteStatement update(m_db, "UPDATE clipboard_entries SET is_favourite = ? WHERE id = ?\n"
                                 "AND (? = 0 OR is_favourite = 1 OR\n"
                                 "     (SELECT COUNT(*) FROM clipboard_entries WHERE is_favourite = 1) < ?)");
    update.bind(1, flag);
    update.bind(2, id);
    update.bind(3, flag);
    update.bind(4, kFavouriteLimit);
    update.run();
    // Clearing has no cap, so when it changes nothing the row is gone, and that is no error.
    if (!isFavourite || update.changes() > 0)
        return;
    // Nothing changed: either the cap, or a row deleted meanwhile, which the next refresh drops.
    SqliteStatement exists(m_db, "SELECT 1 FROM clipboard_entries WHERE id = ?");
    exists.bind(1, id);
    const bool found = exists.step();
    exists.run();
    if (found)
        throwExecute(tr("You can keep up to %1 favourites. Remove a favourite to save another.")
                         .arg(kFavouriteLimit));
}

// The kind filter protects the user's own files: a file entry's payload_path names the original
// file, which must not reach removeAssetFiles.
QStringList HistoryDatabase::assetPaths(qint64 entryID) const
{
    SqliteStatement statement(m_db,
                              "SELECT payload_path, thumbnail_path FROM clipboard_entries WHERE id = ? AND kind = 'image'");
    statement.bind(1, entryID);
    QStringList paths;
    collectPaths(statement, paths);
    return paths;
}

// Favourites are left out, unlike what the name says. The condition must match the DELETE in
// clearClipboardHistory, or files of rows that stay would be removed.
QStringList HistoryDatabase::allImageAssetPaths() const
{
    SqliteStatement statement(
        m_db, "SELECT payload_path, thumbnail_path FROM clipboard_entries WHERE kind = 'image' AND is_favourite = 0");
    QStringList paths;
    collectPaths(statement, paths);
    return paths;
}

void HistoryDatabase::removeClipboardEntry(qint64 id)
{
    // The paths have to be read before the DELETE, since the row is where they are recorded. The
    // files go last, so an entry whose deletion throws keeps its image.
    const QStringList files = validatedAssetPaths(m_assetsDirectory, assetPaths(id));
    SqliteStatement remove(m_db, "DELETE FROM clipboard_entries WHERE id = ?");
    remove.bind(1, id);
    remove.run();
    removeAssetFiles(files);
}

void HistoryDatabase::clearClipboardHistory()
{
    // The same order as for a single entry: paths first, then the rows, then the files.
    const QStringList files = validatedAssetPaths(m_assetsDirectory, allImageAssetPaths());
    execute("DELETE FROM clipboard_entries WHERE is_favourite = 0");
    removeAssetFiles(files);
}

std::vector<ClipboardEntry> HistoryDatabase::clipboardEntries(const QString& query, bool favouritesOnly,
                                                              int limit) const
{
    const QString trimmed = trimmedHistoryQuery(query);
    // The three branches select the same six columns in the same order, because
    // readClipboardEntries reads them by position.
    if (trimmed.isEmpty()) {
        SqliteStatement statement(m_db, favouritesOnly
                                            ? "SELECT id, kind, payload_path, thumbnail_path, created_at, is_favourite\n"
                                              "FROM clipboard_entries\n"
                                              "WHERE is_favourite = 1\n"
                                              "ORDER BY created_at DESC\n"
                                              "LIMIT ?"
                                            : "SELECT id, kind, payload_path, thumbnail_path, created_at, is_favourite\n"
                                              "FROM clipboard_entries\n"
                                              "WHERE 1\n"
                                              "ORDER BY created_at DESC\n"
                                              "LIMIT ?");
        statement.bind(1, limit);
        return readClipboardEntries(statement);
    }
    // bm25 gives smaller numbers to better matches, so ascending order puts the best first, and
    // the newer entry wins a tie.
    if (containsIndexableText(trimmed)) {
        SqliteStatement statement(
            m_db, favouritesOnly
                      ? "SELECT entry.id, entry.kind, entry.payload_path, entry.thumbnail_path, "
                        "entry.created_at, entry.is_favourite\n"
                        "FROM clipboard_entries_fts\n"
                        "JOIN clipboard_entries AS entry ON entry.id = clipboard_entries_fts.rowid\n"
                        "WHERE clipboard_entries_fts MATCH ? AND entry.is_favourite = 1\n"
                        "ORDER BY bm25(clipboard_entries_fts), entry.created_at DESC\n"
                        "LIMIT ?"
                      : "SELECT entry.id, entry.kind, entry.payload_path, entry.thumbnail_path, "
                        "entry.created_at, entry.is_favourite\n"
                        "FROM clipboard_entries_fts\n"
                        "JOIN clipboard_entries AS entry ON entry.id = clipboard_entries_fts.rowid\n"
                        "WHERE clipboard_entries_fts MATCH ? AND 1\n"
                        "ORDER BY bm25(clipboard_entries_fts), entry.created_at DESC\n"
                        "LIMIT ?");
        statement.bind(1, fullTextQuery(trimmed));
        statement.bind(2, limit);
        return readClipboardEntries(statement);
    }
    // Reached when the query holds nothing the full-text index could look up. LIKE gives no rank,
    // so the newest match comes first.
    SqliteStatement statement(m_db, favouritesOnly
                                        ? "SELECT id, kind, payload_path, thumbnail_path, created_at, is_favourite\n"
                                          "FROM clipboard_entries\n"
                                          "WHERE text LIKE ? ESCAPE '\\' AND is_favourite = 1\n"
                                          "ORDER BY created_at DESC\n"
                                          "LIMIT ?"
                                        : "SELECT id, kind, payload_path, thumbnail_path, created_at, is_favourite\n"
                                          "FROM clipboard_entries\n"
                                          "WHERE text LIKE ? ESCAPE '\\' AND 1\n"
                                          "ORDER BY created_at DESC\n"
                                          "LIMIT ?");
    // The statement names the backslash as the escape character, so likePattern must use the same
    // one for a typed % or _ to match itself.
    statement.bind(1, likePattern(trimmed));
    statement.bind(2, limit);
    return readClipboardEntries(statement);
}

// Columns: id, kind, payload_path, thumbnail_path, created_at, is_favourite. The text is read
// apart, its beginning only; a row of an unknown kind or without text is skipped.
std::vector<ClipboardEntry> HistoryDatabase::readClipboardEntries(SqliteStatement& statement) const
{
    // One reader serves the whole loop, so its blob handle can move from row to row. The
    // unfinished statement keeps its read transaction open meanwhile, and the texts come from the
    // same state of the database as the rows.
    ClipboardTextReader texts(m_db);
    std::vector<ClipboardEntry> entries;
    while (statement.step()) {
        const auto raw = statement.text(1);
        const auto kind = raw ? clipboardEntryKindFromRawValue(*raw) : std::nullopt;
        // Checked before the text is read, so a row that is skipped costs no blob access. Skipped
        // rows still count towards the LIMIT.
        if (!kind)
            continue;
        const auto text = texts.read(statement.int64(0), kPreviewBytes);
        if (!text)
            continue;
        ClipboardEntry entry;
        entry.id = statement.int64(0);
        entry.kind = *kind;
        // The byte limit can split the last character, which then decodes to a replacement
        // character. It falls behind the part that is drawn: 3 * (kDrawnTextLength + 128) bytes
        // give at least kDrawnTextLength + 128 UTF-16 units, and drawnText cuts before that.
        const QString beginning = QString::fromUtf8(text->bytes);
        // What was read of a longer text is always longer than what is drawn of it.
        entry.isTextCut = beginning.size() > kDrawnTextLength;
        entry.text = entry.isTextCut ? drawnText(beginning) : beginning;
        entry.payloadPath = statement.text(2);
        entry.thumbnailPath = statement.text(3);
        entry.createdAt = ReferenceDate::fromUnixSeconds(statement.real(4));
        entry.isFavourite = statement.int64(5) != 0;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<QByteArray> HistoryDatabase::clipboardEntryText(qint64 id) const
{
    ClipboardTextReader texts(m_db);
    // The reader cuts this limit down to the text's real size, so the largest number simply means
    // the whole text.
    auto text = texts.read(id, std::numeric_limits<qint64>::max());
    return text ? std::optional<QByteArray>(std::move(text->bytes)) : std::nullopt;
}

// Counts favourites too. COUNT gives one row even for an empty table, so a missing row is treated
// as a failure.
qint64 HistoryDatabase::countClipboardEntries() const
{
    SqliteStatement statement(m_db, "SELECT COUNT(*) FROM clipboard_entries");
    if (!statement.step())
        throwExecute(sqliteErrorMessage(m_db));
    const qint64 count = statement.int64(0);
    statement.run();
    return count;
}

void HistoryDatabase::upsertTranscript(const QUuid& recordingID, const QUrl& audioURL, ReferenceDate recordedAt,
                                       double duration, const QString& transcript)
{
    // IS NOT compares NULL like a value, where <> would give NULL and miss the change. updated_at
    // is left out of the comparison, since it differs at each call and would defeat the test:
    // saving the same values again keeps the old time, while a duration going from 3.0 to 3.5
    // rewrites the row.
    SqliteStatement statement(
        m_db, "INSERT INTO transcripts(recording_id, audio_url, recorded_at, duration, transcript, updated_at)\n"
              "VALUES (?, ?, ?, ?, ?, ?)\n"
              "ON CONFLICT(recording_id) DO UPDATE SET\n"
              "    audio_url = excluded.audio_url,\n"
              "    recorded_at = excluded.recorded_at,\n"
              "    duration = excluded.duration,\n"
              "    transcript = excluded.transcript,\n"
              "    updated_at = excluded.updated_at\n"
              // An unchanged row is left alone, so its search index is not rewritten.
              "WHERE audio_url IS NOT excluded.audio_url OR recorded_at IS NOT excluded.recorded_at\n"
              "    OR duration IS NOT excluded.duration OR transcript IS NOT excluded.transcript");
    statement.bind(1, uuidString(recordingID));
    // Encoded in full, so a space is stored as %20 and the strict parsing in readTranscript
    // accepts it.
    statement.bind(2, audioURL.toString(QUrl::FullyEncoded));
    statement.bind(3, recordedAt.unixSeconds());
    statement.bind(4, duration);
    statement.bind(5, transcript);
    statement.bind(6, now());
    statement.run();
}

std::vector<TranscriptSearchResult> HistoryDatabase::searchTranscripts(const QString& query, int limit) const
{
    const QString trimmed = trimmedHistoryQuery(query);
    if (trimmed.isEmpty()) {
        // The condition drops NULL transcripts along with empty ones, because comparing NULL with
        // '' is not true.
        SqliteStatement statement(m_db, "SELECT recording_id, audio_url, recorded_at, duration, transcript\n"
                                        "FROM transcripts\n"
                                        "WHERE transcript <> ''\n"
                                        "ORDER BY recorded_at DESC\n"
                                        "LIMIT ?");
        statement.bind(1, limit);
        return readTranscripts(statement);
    }
    if (containsIndexableText(trimmed)) {
        // Ranked by row id alone, so the sort does not carry every transcript's text; the
        // texts are read for the rows kept.
        return onOneSnapshot(m_db, [&] {
            SqliteStatement ranked(m_db, "SELECT transcript.id\n"
                                         "FROM transcripts_fts\n"
                                         "JOIN transcripts AS transcript ON transcript.id = transcripts_fts.rowid\n"
                                         "WHERE transcripts_fts MATCH ?\n"
                                         "ORDER BY bm25(transcripts_fts), transcript.recorded_at DESC\n"
                                         "LIMIT ?");
            ranked.bind(1, fullTextQuery(trimmed));
            ranked.bind(2, limit);
            // Remembers each id's rank, since the second query returns rows in no set order. If
            // the ranking gives 7, 3, 9, the positions are 0, 1, 2; rows arriving as 3, 7, 9 go to
            // slots 1, 0, 2 and come out as 7, 3, 9 again.
            QHash<qint64, qsizetype> positions;
            QStringList ids;
            while (ranked.step()) {
                positions.insert(ranked.int64(0), ids.size());
                ids.append(QString::number(ranked.int64(0)));
            }
            SqliteStatement rows(m_db, "SELECT recording_id, audio_url, recorded_at, duration, transcript, id\n"
                                       "FROM transcripts\n"
                                       "WHERE id IN (SELECT value FROM json_each(?))");
            // The ids travel as one JSON array such as [7,3,9], so a single parameter serves any
            // number of them. No match gives [], which selects no rows.
            rows.bind(1, QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']'));
            // Given its full size beforehand so that rows can be placed in any order. A slot stays
            // empty when readTranscript refuses its row, and the loop below leaves it out.
            std::vector<std::optional<TranscriptSearchResult>> inOrder(size_t(ids.size()));
            // Column 5 is the id, added after the five that readTranscript expects. The rows come
            // from the id list itself, so each id is found in positions.
            while (rows.step())
                inOrder[size_t(positions.value(rows.int64(5)))] = readTranscript(rows);
            std::vector<TranscriptSearchResult> results;
            for (auto& result : inOrder)
                if (result)
                    results.push_back(std::move(*result));
            return results;
        });
    }
    SqliteStatement statement(m_db, "SELECT recording_id, audio_url, recorded_at, duration, transcript\n"
                                    "FROM transcripts\n"
                                    "WHERE transcript LIKE ? ESCAPE '\\'\n"
                                    "ORDER BY recorded_at DESC\n"
                                    "LIMIT ?");
    statement.bind(1, likePattern(trimmed));
    statement.bind(2, limit);
    return readTranscripts(statement);
}

void HistoryDatabase::removeTranscript(const QUuid& recordingID)
{
    SqliteStatement statement(m_db, "DELETE FROM transcripts WHERE recording_id = ?");
    // The id must be written by the same function as in upsertTranscript, because the row is found
    // by comparing the stored text.
    statement.bind(1, uuidString(recordingID));
    statement.run();
}

} // namespace korvel
