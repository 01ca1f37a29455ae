#pragma once
// The file tray: references to the user's files in "file-tray.json" and the images it
// imported from drops in "TrayImports", both in Korvel's data folder. A document that
// failed to load leaves the tray empty and read-only for the run; it is never overwritten.
// Used on the main thread; a worker of its own owns the files: it loads the document (and
// removes the temporaries a cut-off save left beside it), makes and resolves the entries'
// bookmarks, copies dropped images in, saves the list and deletes imports, in the order
// asked for. Its list is the tray; the main thread keeps a copy that a removal changes at
// once and that takes the worker's list when the latest request is answered.

#include "Core/Revision.h"
#include "Core/SerialWorker.h"
#include "Modules/FileTray/FileTrayModel.h"
#include "Modules/FileTray/FileTrayPanelStore.h"
#include "Modules/FileTray/TrayFile.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace korvel {

class ClipboardWriter;
class FileTrayThumbnailCache;
class LinkOpener;
class Thumbnailer;

class FileTrayDocumentStore : public FileTrayPanelStore {
    Q_OBJECT
    Q_PROPERTY(int additionRevision READ additionRevision NOTIFY additionRevisionChanged)
public:
    // Settles the locations and starts loading the document on the worker; creates no folder.
    explicit FileTrayDocumentStore(QObject* parent = nullptr);
    // Finishes the work already asked for, the last save included.
    ~FileTrayDocumentStore() override;

    int fileCount() const override { return int(m_files.size()); }
    int additionRevision() const override { return m_additionRevision; }
    bool accept(const QMimeData& providers) override;

    // Oldest first: the saved tray once loaded, with the changes answered since.
    const QList<TrayFile>& files() const override { return m_files; }
    // The saved tray has not been read yet: the list is empty.
    bool isLoading() const { return m_isLoading; }
    // Nothing is being loaded, added, saved or deleted.
    bool isIdle() const { return m_jobsInFlight == 0; }
    FileTrayModel* rows() override { return &m_rows; }
    QString persistenceError() const override { return m_persistenceError; }
    bool isTargeted() const override { return m_isTargeted; }
    void setTargeted(bool targeted) override;
    bool canWrite() const { return m_canWrite; }
    QString persistencePath() const { return m_persistencePath; }
    QString importsPath() const { return m_importsPath; }

    void chooseFiles() override;
    void chooseFolder() override;
    // Adds the file URLs not yet in the tray; other URLs are skipped. The rows appear once the
    // worker has made their bookmarks and saved them.
    void append(const QList<QUrl>& urls);
    // A removal leaves the rows at once; the save and the deletion of imports follow.
    void remove(const TrayFile& file) override;
    void clear() override;
    // Reads them on the worker.
    void refreshRows() override;

    // What "Open", "Show in File Manager", "Copy" and the rows' pictures go through, handed in
    // before the first view loads; without them a file neither opens, shows nor copies, and rows
    // show no picture the desktop's thumbnailer would make. `links` outlives the store.
    void useBackends(std::shared_ptr<ClipboardWriter> clipboard, LinkOpener* links,
                     std::unique_ptr<Thumbnailer> thumbnailer);
    // The rows' pictures, made on first use (on the main thread).
    FileTrayThumbnailCache& thumbnails() override;
    // Opens the file with its default application through the link opener.
    void open(const QString& path) const override;
    // Shows the file selected in the desktop's file manager, else opens its folder through the
    // link opener.
    void showInFileManager(const QString& path) const override;
    // Puts the file on the clipboard as the file managers copy it.
    void copy(const QString& path) const override;

private:
    // The worker's side: the document, the tray's list and what waits for a save.
    struct Document;
    // What one request hands back: the list to show when it is the latest, and what to say.
    struct Result {
        quint64 generation = 0;
        QList<TrayFile> files;       // the tray after the request, when it is the latest
        QHash<QUuid, FileTrayRowData> rows; // each of those files' row now
        bool added = false;
        bool canWrite = true;
        std::optional<QString> error; // the message to show, empty to clear it; none leaves it
    };
    using Edit = std::function<void(Document&, Result&)>;

    // Runs `edit` on the worker, saves the list when it is the latest request and hands the
    // result back.
    void post(Edit edit);
    static Result runJob(Document& document, const Edit& edit, quint64 generation,
                         const std::function<bool()>& isLatest);
    void apply(Result result);
    // Puts the files in the view's rows, row by row.
    void publishRows();
    void setPersistenceError(const QString& message);
    void openChooser(bool folder);
    void importImage(const QByteArray& bytes, const QString& mimeType, const std::optional<QString>& suggestedName);

    QList<TrayFile> m_files;
    QHash<QUuid, FileTrayRowData> m_rowData; // read on the worker when the files last changed
    FileTrayModel m_rows;
    std::shared_ptr<ClipboardWriter> m_clipboard;
    LinkOpener* m_links = nullptr;
    std::unique_ptr<Thumbnailer> m_thumbnailer; // until the cache takes it
    FileTrayThumbnailCache* m_thumbnails = nullptr; // a child

    int m_additionRevision = 0;
    QString m_persistenceError;
    bool m_isTargeted = false;
    bool m_canWrite = true;
    bool m_isLoading = true;
    int m_jobsInFlight = 0;
    LatestRequest m_requests; // the worker skips what a newer request does again
    QString m_persistencePath;
    QString m_importsPath;
    // Only the worker touches it; the worker ends before it goes.
    std::unique_ptr<Document> m_document;
    SerialWorker m_worker{QStringLiteral("app.korvel.file-tray")};
};

} // namespace korvel
