#pragma once
// The one SQLite store: the clipboard history (rows, with image files beside the database)
// and the full-text index of voice-recording transcripts. The clipboard and recorder stores
// each own an instance; both connections share one file in WAL mode.
//
// The schema is never created or migrated here: a missing database is copied from the
// template, and only a file of schema version 2 with the expected tables and triggers is
// accepted. Any other file in its place (damaged, not SQLite, another version, a folder, a
// link) is kept aside as "history.sqlite3.unreadable" and a new database is copied from the
// template. Every operation runs on the caller's thread, prepares and finalises its own
// statements, and throws HistoryDatabaseFailure (or KorvelError for a file-system failure).
// One connection is used by one thread at a time; a write waits up to kBusyTimeoutMs for a
// transaction of the other connection. The log beside the file is kept small
// (Storage/SqliteWriteAheadLog.h): truncated after a large write and after a failed one.

#include "Core/Clock.h"
#include "Storage/ClipboardEntry.h"
#include "Storage/HistoryDatabaseError.h"
#include "Storage/TranscriptSearchResult.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

struct sqlite3;

namespace korvel {

class SqliteStatement;

class HistoryDatabase {
public:
    static constexpr int kFavouriteLimit = 100;
    // How long a write waits for another connection's transaction.
    static constexpr int kBusyTimeoutMs = 5000;

    // The template compiled into the application.
    static QString bundledTemplatePath();

    // Opens "ClipboardHistory/history.sqlite3" in `directory` (the application-support
    // folder when none), copying `templatePath` there first when the database is missing or
    // was kept aside. A template that cannot be opened leaves no copy behind.
    explicit HistoryDatabase(const Clock& clock = SystemClock::shared(),
                             const std::optional<QString>& directory = std::nullopt,
                             const QString& templatePath = bundledTemplatePath());
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    // The folder that holds the database and the image files.
    const QString& assetsDirectory() const { return m_assetsDirectory; }
    QString databasePath() const;
    // Where an unreadable database was moved at opening; empty when none was.
    const QString& keptAsidePath() const { return m_keptAsidePath; }
    // Removes the temporaries that image writes cut off left in the assets folder; takes as
    // long as listing it.
    void removeImageLeftovers() const;

    // Stores new content, or only moves the row with the same hash to now (writing no file).
    // Image data is written to a new file in the assets folder, with its thumbnail beside it;
    // `externalURL` is a file entry's own file.
    void addClipboardEntry(ClipboardEntryKind kind, const QString& text, const QString& contentHash,
                           const std::optional<QByteArray>& imageData = std::nullopt,
                           const std::optional<QByteArray>& thumbnailData = std::nullopt,
                           const std::optional<QUrl>& externalURL = std::nullopt);
    // The same for a text or a link given as UTF-8: its bytes are stored as they are, NUL bytes
    // included, without another copy of them.
    void addClipboardText(ClipboardEntryKind kind, const QByteArray& utf8Text, const QString& contentHash);
    // Moves the row to now.
    void touchClipboardEntry(qint64 id);
    // Sets or clears the flag; setting it beyond kFavouriteLimit favourites throws. A row
    // that no longer exists is left alone without an error.
    void setClipboardFavourite(qint64 id, bool isFavourite);
    // Deletes the row and an image entry's files; a file entry's own file is never touched.
    void removeClipboardEntry(qint64 id);
    // Newest first for an empty query, best match first otherwise. A text longer than a view
    // draws comes cut (`ClipboardEntry::isTextCut`), and only its beginning is read.
    std::vector<ClipboardEntry> clipboardEntries(const QString& query, bool favouritesOnly, int limit) const;
    // The whole text of the row, as stored (UTF-8); nullopt when the row is gone.
    std::optional<QByteArray> clipboardEntryText(qint64 id) const;
    qint64 countClipboardEntries() const;
    // Deletes every entry that is not a favourite, with its image files.
    void clearClipboardHistory();

    // Inserts or replaces the row of one recording; a row that holds these values already is
    // left as it is.
    void upsertTranscript(const QUuid& recordingID, const QUrl& audioURL, ReferenceDate recordedAt, double duration,
                          const QString& transcript);
    // Recordings with a transcript, newest first for an empty query, best match first otherwise.
    std::vector<TranscriptSearchResult> searchTranscripts(const QString& query, int limit) const;
    // No row is no error.
    void removeTranscript(const QUuid& recordingID);

    // Runs `work` as one transaction (one write to the disk for many rows): committed when it
    // returns, rolled back and rethrown when it or the commit throws.
    void inTransaction(const std::function<void()>& work);

private:
    void open(const QString& templatePath);
    void openConnection(const QString& path);
    void validateSchema();
    void execute(const char* sql);
    double now() const;
    bool touchClipboardEntry(const QString& contentHash);
    void insertClipboardEntry(ClipboardEntryKind kind, const QByteArray& utf8Text, const QString& contentHash,
                              const std::optional<QByteArray>& imageData,
                              const std::optional<QByteArray>& thumbnailData, const std::optional<QUrl>& externalURL);
    std::vector<ClipboardEntry> readClipboardEntries(SqliteStatement& statement) const;
    QStringList assetPaths(qint64 entryID) const;
    QStringList allImageAssetPaths() const;

    const Clock& m_clock;
    QString m_assetsDirectory;
    QString m_keptAsidePath;
    sqlite3* m_db = nullptr;
};

} // namespace korvel
