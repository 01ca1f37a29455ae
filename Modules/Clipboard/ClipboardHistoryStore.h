#pragma once
// The clipboard history: follows the clipboard's changes, records new text, links, file
// lists and images in the history database, and publishes one page of the history, found by
// the database's search, as the clipboard panel's rows. Used on the main thread; the database
// lives on a worker of its own, which opens it, stores captures, runs every search and edit,
// and hands back the page to show. A newer search replaces one still waiting, and a page
// for an older request than the latest is never shown.

#include "Core/Clock.h"
#include "Core/SerialWorker.h"
#include "Modules/Clipboard/ClipboardContent.h"
#include "Modules/Clipboard/ClipboardHistoryModel.h"
#include "Modules/Clipboard/ClipboardPanelStore.h"
#include "Platform/Clipboard/ClipboardWriter.h"
#include "Storage/HistoryDatabase.h"

#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvel {

class ClipboardContentReads;
class ClipboardReader;

class ClipboardHistoryStore final : public ClipboardPanelStore {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application's store factory.")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool favouritesOnly READ favouritesOnly WRITE setFavouritesOnly NOTIFY favouritesOnlyChanged)
    Q_PROPERTY(ClipboardHistoryModel* history READ history CONSTANT)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged)
    Q_PROPERTY(bool isMonitoring READ isMonitoring NOTIFY isMonitoringChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
public:
    static constexpr int kPageSize = 100;
    static constexpr Duration kStatusDuration = std::chrono::milliseconds(1400);

    struct Environment {
        const Clock& clock = SystemClock::shared();
        Scheduler& scheduler = QtScheduler::shared();
        // The database's folder; the application-support folder when none.
        std::optional<QString> directory = std::nullopt;
        QString templatePath = HistoryDatabase::bundledTemplatePath();
    };

    // Starts opening the history database on its worker and monitoring; content already on
    // the clipboard is never captured, only what the reader's `changed` announces afterwards.
    // When the database cannot be opened, monitoring stops and the error line says why; when it
    // had to be kept aside, the error line says so for the rest of the run (other failures
    // show over it until the next page). Copies taken in before the database is open wait
    // for it.
    ClipboardHistoryStore(ClipboardReader& reader, ClipboardWriter& writer, Environment environment,
                          QObject* parent = nullptr);
    // Finishes the database work already posted (captures included), then closes it.
    ~ClipboardHistoryStore() override;

    int count() const override { return m_count; }
    int captureRevision() const override { return m_captureRevision; }
    void copy(const ClipboardEntry& entry, std::function<void(bool)> done = {}) override;
    // The entry's whole text as stored (UTF-8), read on the database's worker, for `done` on
    // the main thread; nullopt when it is gone.
    void wholeText(const ClipboardEntry& entry, std::function<void(std::optional<QByteArray>)> done) override;
    const Clock& clock() const override { return m_environment.clock; }
    Scheduler& scheduler() const override { return m_environment.scheduler; }
    QString errorMessage() const override { return m_errorMessage; }
    void setErrorMessage(const QString& message) override;

    QString query() const { return m_query; }
    // Every assignment, also of the same text, returns to the first page.
    void setQuery(const QString& query);
    bool favouritesOnly() const { return m_favouritesOnly; }
    void setFavouritesOnly(bool favouritesOnly);
    ClipboardHistoryModel* history() { return &m_history; }
    const std::vector<ClipboardEntry>& entries() const override { return m_history.rows(); }
    bool hasMore() const override { return m_hasMore; }
    bool isMonitoring() const { return m_isMonitoring; }
    QString statusMessage() const { return m_statusMessage; }
    // A new search or filter is under way: the rows are still those of the one before.
    bool isSearching() const { return m_resetPending; }
    // True once the database has opened; false while it opens and when it could not.
    bool hasDatabase() const { return m_databaseState == DatabaseState::Open; }

    // No effect without a database or while monitoring.
    Q_INVOKABLE void startMonitoring();
    Q_INVOKABLE void pauseMonitoring();
    // Deletes every entry that is not a favourite.
    Q_INVOKABLE void clear();
    Q_INVOKABLE void loadMore() override;
    void toggleFavourite(const ClipboardEntry& entry);
    void remove(const ClipboardEntry& entry);
    // The panel's forms of the operations, by the id of a row on the page; false when the row
    // is not there.
    Q_INVOKABLE bool copyEntry(qint64 id);
    Q_INVOKABLE void toggleFavouriteEntry(qint64 id);
    Q_INVOKABLE void removeEntry(qint64 id);
    // The page's entry with that id, if any.
    std::optional<ClipboardEntry> entry(qint64 id) const override;
    bool keepsHistory() const override { return true; }

    // Takes in a change of the clipboard, as the reader announces it. An image is prepared
    // on a worker; captures are stored in the order they were seen. A read of another
    // application's content still under way gives up: that content is no longer offered.
    void captureChange();
    // A capture is still being prepared, waits behind one or is being stored.
    bool isCapturing() const { return !m_pendingCaptures.empty() || m_capturesStoring > 0; }
    // Nothing is being captured and no database work is waiting or running.
    bool isIdle() const { return !isCapturing() && m_jobsInFlight == 0; }

signals:
    void queryChanged();
    void favouritesOnlyChanged();
    void hasMoreChanged();
    void isMonitoringChanged();
    void statusMessageChanged();
    void isSearchingChanged();

private:
    // What one clipboard change offered: read at once when the content is at hand, on the
    // worker when another application offers it; the image is prepared on the worker.
    struct PendingCapture {
        QList<QUrl> files;
        QByteArray imageBytes;
        std::optional<CapturedImage> image;
        std::optional<QUrl> link;
        QByteArray text; // UTF-8, as offered
        bool isReady = true;
    };
    enum class DatabaseState { Opening, Open, Failed };
    // What the worker hands back from one job: the result of its own edit and, unless a
    // newer request came in meanwhile, the page to show.
    struct JobResult {
        quint64 generation = 0;
        std::optional<std::vector<ClipboardEntry>> rows;
        bool hasMore = false;
        std::optional<int> count;
        QString error;       // the edit's or the page's failure
    };
    // An edit of the database, run on its worker; throws on failure.
    using Edit = std::function<void(HistoryDatabase&)>;
    struct JobOptions {
        bool includeCount = false;
        bool reset = false;         // the page is a new search or filter, not an edit of the rows
        bool countsCapture = false; // a capture: a new entry raises the capture revision
    };

    void storeReadyCaptures();
    // What the content offers, as the history records it; nullopt for content that marks
    // itself as not to be recorded.
    static std::optional<PendingCapture> readCapture(const ClipboardContentReads& reads);
    static void storeCapture(HistoryDatabase& database, const PendingCapture& capture);
    // Posts `edit` (none for a plain read) and a read of the page after it to the worker.
    void post(Edit edit, JobOptions options);
    void refresh(bool includeCount, bool reset = false) { post({}, {includeCount, reset}); }
    JobResult runJob(const Edit& edit, const JobOptions& options, quint64 generation, const QString& query,
                     bool favouritesOnly, int limit);
    void apply(JobResult result, bool countsCapture);
    void setResetPending(bool pending);
    void opened(const QString& keptAsidePath, const QString& error);
    void showStatus(const QString& message);
    void setStatusMessage(const QString& message);
    bool writeToClipboard(QList<ClipboardRepresentation> representations);
    std::optional<QByteArray> content(const ClipboardEntry& entry) const;
    // Writes the entry's representations; the entry moves to the top and "Copied" shows.
    bool write(const ClipboardEntry& entry, QList<ClipboardRepresentation> representations);
    // Runs `work` on the main thread after the caller returns.
    void later(std::function<void()> work);

    ClipboardReader& m_reader;
    ClipboardWriter& m_writer;
    Environment m_environment;
    DatabaseState m_databaseState = DatabaseState::Opening;
    QString m_query;
    bool m_favouritesOnly = false;
    ClipboardHistoryModel m_history;
    int m_count = 0;
    int m_captureRevision = 0;
    bool m_hasMore = false;
    QString m_statusMessage;
    QString m_errorMessage;
    QString m_databaseNotice; // shown when no failure is
    int m_includeLimit = kPageSize;
    qint64 m_lastChangeCount = 0;
    bool m_isMonitoring = false;
    TimerHandle m_statusTimer;
    std::deque<std::shared_ptr<PendingCapture>> m_pendingCaptures;
    int m_capturesStoring = 0;
    int m_jobsInFlight = 0;
    quint64 m_generation = 0;   // of the latest request for a page
    bool m_resetPending = false; // a new search or filter whose page has not been shown yet
    SerialWorker m_captureWorker{QStringLiteral("clipboard captures")};
    // Set when the clipboard changes again or the store goes, so that the read of another
    // application's content taken in at the last change gives up.
    std::shared_ptr<std::atomic<bool>> m_foreignReadAbandon = std::make_shared<std::atomic<bool>>(false);
    // Only the database worker touches these two; the worker ends before they go.
    std::unique_ptr<HistoryDatabase> m_database;
    std::atomic<quint64> m_latestGeneration{0};
    SerialWorker m_databaseWorker{QStringLiteral("clipboard history")};
};

} // namespace korvel
