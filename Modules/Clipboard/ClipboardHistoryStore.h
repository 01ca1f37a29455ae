#pragma once
// The clipboard history: follows the clipboard's changes, records new text, links, file
// lists and images in the history database, and publishes one page of the history, found by
// the database's search, as the clipboard panel's rows. Main thread only.

#include "Core/Clock.h"
#include "Core/SerialWorker.h"
#include "Modules/Clipboard/ClipboardContent.h"
#include "Modules/Clipboard/ClipboardHistoryModel.h"
#include "Modules/Clipboard/ClipboardStore.h"
#include "Platform/Clipboard/ClipboardWriter.h"
#include "Storage/HistoryDatabase.h"

#include <QtQml/qqmlregistration.h>

#include <deque>
#include <memory>
#include <vector>

namespace korvel {

class ClipboardReader;

class ClipboardHistoryStore final : public ClipboardStore {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application's store factory.")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool favouritesOnly READ favouritesOnly WRITE setFavouritesOnly NOTIFY favouritesOnlyChanged)
    Q_PROPERTY(ClipboardHistoryModel* history READ history CONSTANT)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged)
    Q_PROPERTY(bool isMonitoring READ isMonitoring NOTIFY isMonitoringChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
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

    // Opens the history database and starts monitoring; content already on the clipboard
    // is never captured, only what the reader's `changed` announces afterwards. When the database had to be kept aside, the error line says so
    // for the rest of the run (other failures show over it until the next refresh).
    ClipboardHistoryStore(ClipboardReader& reader, ClipboardWriter& writer, Environment environment,
                          QObject* parent = nullptr);
    ~ClipboardHistoryStore() override;

    int count() const override { return m_count; }
    int captureRevision() const override { return m_captureRevision; }
    bool copy(const ClipboardEntry& entry) override;
    QString errorMessage() const override { return m_errorMessage; }
    void setErrorMessage(const QString& message) override;

    QString query() const { return m_query; }
    // Every assignment, also of the same text, returns to the first page.
    void setQuery(const QString& query);
    bool favouritesOnly() const { return m_favouritesOnly; }
    void setFavouritesOnly(bool favouritesOnly);
    ClipboardHistoryModel* history() { return &m_history; }
    const std::vector<ClipboardEntry>& entries() const { return m_history.rows(); }
    bool hasMore() const { return m_hasMore; }
    bool isMonitoring() const { return m_isMonitoring; }
    QString statusMessage() const { return m_statusMessage; }
    bool hasDatabase() const { return m_database != nullptr; }

    // No effect without a database or while monitoring.
    Q_INVOKABLE void startMonitoring();
    Q_INVOKABLE void pauseMonitoring();
    // Deletes every entry that is not a favourite.
    Q_INVOKABLE void clear();
    // Shows 100 more rows when there are more.
    Q_INVOKABLE void loadMore();
    void toggleFavourite(const ClipboardEntry& entry);
    void remove(const ClipboardEntry& entry);
    // The panel's forms of the operations, by the id of a row on the page.
    Q_INVOKABLE bool copyEntry(qint64 id);
    Q_INVOKABLE void toggleFavouriteEntry(qint64 id);
    Q_INVOKABLE void removeEntry(qint64 id);
    // The page's entry with that id, if any.
    std::optional<ClipboardEntry> entry(qint64 id) const;

    // Takes in a change of the clipboard, as the reader announces it. An image is prepared
    // on a worker; captures are stored in the order they were seen.
    void captureChange();
    // A capture is still being prepared or waits behind one.
    bool isCapturing() const { return !m_pendingCaptures.empty(); }

signals:
    void queryChanged();
    void favouritesOnlyChanged();
    void hasMoreChanged();
    void isMonitoringChanged();
    void statusMessageChanged();

private:
    // What one clipboard change offered, read at once; the image is prepared later.
    struct PendingCapture {
        QList<QUrl> files;
        QByteArray imageBytes;
        std::optional<CapturedImage> image;
        std::optional<QUrl> link;
        QString text;
        bool isReady = true;
    };
    void storeReadyCaptures();
    bool storeCapture(const PendingCapture& capture);
    // Reads the page again from the database; `reset` for a new search or filter, whose
    // rows are not an edit of the old ones.
    void refresh(bool includeCount, bool reset = false);
    void refreshAfterCapture();
    void showStatus(const QString& message);
    void setStatusMessage(const QString& message);
    bool writeToClipboard(QList<ClipboardRepresentation> representations);

    ClipboardReader& m_reader;
    ClipboardWriter& m_writer;
    Environment m_environment;
    std::unique_ptr<HistoryDatabase> m_database;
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
    SerialWorker m_imageWorker{QStringLiteral("clipboard images")};
};

} // namespace korvel
