/*
 * Keeps the file tray's list in two places: a Document that jobs on m_worker load, edit and save,
 * and the main thread's m_files and m_rowData, from which the rows are published. Edits pass
 * through post(), which numbers the request, has runJob() carry it out on the worker and hands the
 * Result to apply(). Only the latest request saves and replaces the shown list, so edits that
 * queue up can share one save. Removals leave the shown list at once, while additions appear when
 * their job is done. After a failed load, both sides refuse changes.
 */
#include "Modules/FileTray/FileTrayDocumentStore.h"

#include "Core/AtomicFile.h"
#include "Core/AtomicFileTemporary.h"
#include "Core/KorvelError.h"
#include "Core/Log.h"
#include "Core/MainThread.h"
#include "Core/Uuid.h"
#include "Modules/FileTray/FileTrayImport.h"
#include "Modules/FileTray/FileTrayPanel.h"
#include "Modules/FileTray/FileTrayThumbnailCache.h"
#include "Platform/FileBookmark.h"
#include "Platform/FileManager/FileManager.h"
#include "Platform/LinkOpener/LinkOpener.h"
#include "Platform/Thumbnailer/Thumbnailer.h"
#include "Platform/StandardLocations.h"

#include <QDir>
#include <QFileDialog>
#include <QMimeData>
#include <QPointer>
#include <QSet>

namespace korvel {

namespace {

QString restoreFailedMessage()
{
    return FileTrayDocumentStore::tr("Couldn’t restore saved file references.");
}

// An import lies exactly two levels down, as folder and file. With imports in /d/TrayImports (2
// components), /d/TrayImports/x/a.png has 4 and matches; /d/TrayImports/a.png has 3 and does not.
// The exact depth matters because the caller deletes the parent folder, which for the second path
// would be the whole imports folder. Comparing components rather than text keeps
// /d/TrayImports2/x/a.png out.
bool isOwnedImport(const QString& path, const QString& importsPath)
{
    const QStringList imports = standardizedPath(importsPath).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList components = standardizedPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return components.size() == imports.size() + 2 && components.mid(0, imports.size()) == imports;
}

QSet<QString> standardizedPaths(const QList<TrayFile>& files)
{
    QSet<QString> paths;
    for (const TrayFile& file : files)
        paths.insert(standardizedPath(file.resolvedPath()));
    return paths;
}

} // namespace

// The worker's side of the tray. The main thread asks for changes through post() and sees the
// outcome as copies in a Result, so the lists here need no lock.
struct FileTrayDocumentStore::Document {
    Document(const QString& path, QString importsPath) : file(path), importsPath(std::move(importsPath)) {}

    JsonDataFile file;
    QString importsPath;
    // Turned off by a failed load and not turned on again. runJob() then skips both edit and save,
    // so the file that could not be read is not overwritten with an empty list.
    bool canWrite = true;
    bool dirty = false; // changed since the last save
    QList<TrayFile> files;
    // Entries removed since the last save; their imports go once a save succeeds.
    QList<TrayFile> pendingImportRemovals;

    void load(Result& result)
    {
        removeAtomicWriteLeftoversOf(file.path(), lcStorage);
        const auto document = file.load();
        // No file yet means an empty tray that may be written, unlike a file that exists but does
        // not decode.
        if (file.state() == JsonDataFile::LoadState::Missing)
            return;
        try {
            // A file that gave no document and one whose top level is not an array both end in the
            // handler below.
            if (!document || !document->is_array())
                throw JsonDecodeError("", "not an array");
            files = json::decodeObjects<TrayFile>(*document, "files", trayFileFromJson);
        } catch (const JsonDecodeError&) {
            file.markLoadFailed();
            canWrite = false;
            result.error = restoreFailedMessage();
        }
    }

    // Adds the file URLs not yet in the tray; true when it added any.
    bool append(const QList<QUrl>& urls)
    {
        QSet<QString> known = standardizedPaths(files);
        QList<TrayFile> added;
        for (const QUrl& url : urls) {
            if (!url.isLocalFile())
                continue;
            const QString path = standardizedPath(url.toLocalFile());
            if (!QDir::isAbsolutePath(path) || known.contains(path))
                continue;
            // Added as the loop goes, so a path given twice in one call is taken once: with /a/y
            // in the tray, the URLs /a/x, /a/x and /a/y add a single entry.
            known.insert(path);
            TrayFile entry;
            entry.id = QUuid::createUuid();
            entry.fallbackPath = path;
            entry.displayName = path.section(QLatin1Char('/'), -1);
            entry.addedAt = ReferenceDate::fromDateTime(QDateTime::currentDateTimeUtc());
            entry.bookmarkData = makeFileBookmark(path);
            added.append(entry);
        }
        // Leaves `dirty` alone, so a drop of files already in the tray causes no save by itself.
        if (added.isEmpty())
            return false;
        files.append(added);
        dirty = true;
        return true;
    }

    void remove(const QSet<QUuid>& ids)
    {
        files.removeIf([&](const TrayFile& file) {
            if (!ids.contains(file.id))
                return false;
            // Kept until the new list is saved, because the saved list still names these files.
            pendingImportRemovals.append(file);
            return true;
        });
        dirty = true;
    }

    // The message to show after the save: empty when it and the deletions it let go succeeded.
    QString save()
    {
        try {
            // Called for its effect: the folder has to be there before the file is written into
            // it.
            applicationSupportDirectory();
            writeFileAtomically(file.path(), serializeJson(json::encodeObjects(files, [](const TrayFile& entry) {
                                    return toJson(entry);
                                })));
        } catch (const std::exception&) {
            // `dirty` and the pending removals stay as they are, so the next request that reaches
            // the save tries again.
            return tr("Couldn’t save file references.");
        }
        dirty = false;
        // Deletion comes only after the write; the other way round, a failed write would leave a
        // saved list pointing at deleted imports.
        return removePendingImports() ? QString() : tr("Couldn’t remove an imported tray file.");
    }

    // Deletes the folders of imports removed from the tray; other files are the user's. An
    // entry added again since its removal keeps its file.
    bool removePendingImports()
    {
        if (pendingImportRemovals.isEmpty())
            return true;
        const QSet<QString> inTray = standardizedPaths(files);
        bool removedAll = true;
        // The exchange empties the pending list up front, so each removed entry is handled once,
        // whether or not its folder could be deleted.
        for (const TrayFile& entry : std::exchange(pendingImportRemovals, {})) {
            const QString path = standardizedPath(entry.resolvedPath());
            if (inTray.contains(path) || !isOwnedImport(path, importsPath))
                continue;
            // Drops the file name: /d/TrayImports/x/a.png gives /d/TrayImports/x, the folder of
            // that one import.
            QDir folder(path.section(QLatin1Char('/'), 0, -2));
            if (folder.exists() && !folder.removeRecursively())
                removedAll = false;
        }
        return removedAll;
    }
};

FileTrayDocumentStore::FileTrayDocumentStore(QObject* parent)
    : FileTrayPanelStore(parent),
      m_persistencePath(applicationSupportPath() + QStringLiteral("/file-tray.json")),
      m_importsPath(applicationSupportPath() + QStringLiteral("/TrayImports")),
      m_document(std::make_unique<Document>(m_persistencePath, m_importsPath))
{
    // Posted before any edit can be. Until its result arrives m_canWrite says nothing about a
    // failed load, so edits posted in between are stopped by the document's own canWrite.
    post([](Document& document, Result& result) { document.load(result); });
}

FileTrayDocumentStore::~FileTrayDocumentStore()
{
    // Additions, removals and their save, already asked for, are not lost.
    m_worker.waitUntilIdle();
}

void FileTrayDocumentStore::post(Edit edit)
{
    // Taken when the request is posted, not when it runs, so a job already on the worker can tell
    // that a newer one is waiting.
    const quint64 generation = m_requests.advance();
    ++m_jobsInFlight;
    m_worker.run(
        [this, edit = std::move(edit), generation] {
            return runJob(*m_document, edit, generation, [this, generation] {
                return m_requests.isLatest(generation);
            });
        },
        this,
        [this](Outcome<Result> outcome) {
            --m_jobsInFlight;
            m_isLoading = false; // the load is the first request
            // A job that ended without a result leaves the shown list as it was; the two lines
            // above still count it as finished.
            if (outcome.ok())
                apply(std::move(outcome.get()));
        });
}

// On the worker. A request with a newer one behind it leaves the save and the list to that one.
FileTrayDocumentStore::Result FileTrayDocumentStore::runJob(Document& document, const Edit& edit,
                                                            quint64 generation, const std::function<bool()>& isLatest)
{
    Result result;
    result.generation = generation;
    if (document.canWrite)
        edit(document, result);
    result.canWrite = document.canWrite;
    // Looked at after the edit, which must not be lost. If requests 4, 5 and 6 are queued
    // together, 4 and 5 only change the document and leave it dirty, and 6 saves all three
    // changes.
    if (!isLatest())
        return result;
    if (document.canWrite && document.dirty) {
        // A failed import the edit reported is the later event: it stays the message.
        const QString message = document.save();
        // An empty message is passed on too: it makes apply() clear the error of an earlier save.
        if (!result.error)
            result.error = message;
    }
    result.files = document.files;
    for (const TrayFile& file : std::as_const(document.files)) {
        const QString path = file.resolvedPath();
        // The metadata is gathered here so that the main thread does not have to wait for it.
        result.rows.insert(file.id, {uuidString(file.id), file.displayName, path, file_tray_panel::metadata(path)});
    }
    return result;
}

void FileTrayDocumentStore::apply(Result result)
{
    // Once false it stays false, whatever later results say.
    m_canWrite = m_canWrite && result.canWrite;
    // Checked again because a request may have been posted since the job ended. An older list
    // could bring back a row that remove() has just taken away.
    if (m_requests.isLatest(result.generation)) {
        const bool changed = result.files != m_files;
        m_files = std::move(result.files);
        m_rowData = std::move(result.rows);
        // Published even when the files are the same, since a path or its metadata may have
        // changed.
        publishRows();
        if (changed)
            emit filesChanged();
    }
    // Outside the check above: an addition or an error counts even when a newer request supplies
    // the list.
    if (result.added) {
        ++m_additionRevision;
        emit additionRevisionChanged();
    }
    if (result.error)
        setPersistenceError(*result.error);
}

void FileTrayDocumentStore::setTargeted(bool targeted)
{
    if (m_isTargeted == targeted)
        return;
    m_isTargeted = targeted;
    emit isTargetedChanged();
}

void FileTrayDocumentStore::setPersistenceError(const QString& message)
{
    if (m_persistenceError == message)
        return;
    m_persistenceError = message;
    emit persistenceErrorChanged();
}

void FileTrayDocumentStore::publishRows()
{
    std::vector<FileTrayRowData> rows;
    rows.reserve(size_t(m_files.size()));
    // An entry without row data is shown with its fallback path and no metadata.
    for (const TrayFile& file : std::as_const(m_files))
        rows.push_back(m_rowData.value(file.id, {uuidString(file.id), file.displayName, file.fallbackPath, {}}));
    m_rows.setRows(std::move(rows));
}

bool FileTrayDocumentStore::accept(const QMimeData& providers)
{
    if (!m_canWrite)
        return false;
    const FileTrayDrop drop = fileTrayDrop(providers);
    // File URLs win over image data, so a drag offering both adds references and copies nothing.
    if (!drop.fileUrls.isEmpty())
        append(drop.fileUrls);
    else if (drop.imageFormat)
        importImage(providers.data(*drop.imageFormat), *drop.imageFormat, drop.suggestedName);
    // Says whether the drag was of use, not whether the import succeeded; a later failure shows up
    // as the persistence error.
    return drop.takesAnything();
}

void FileTrayDocumentStore::importImage(const QByteArray& bytes, const QString& mimeType,
                                        const std::optional<QString>& suggestedName)
{
    if (bytes.isEmpty()) {
        // The drag's owner delivered nothing for the format it offered.
        postToMainThread([store = QPointer(this)] {
            if (store)
                store->setPersistenceError(tr("Couldn’t import the dropped image."));
        });
        return;
    }
    // No row until the copy is in place and saved.
    post([bytes, mimeType, suggestedName](Document& document, Result& result) {
        QString path;
        try {
            applicationSupportDirectory(); // made private before anything is put in it
            path = copyImportedImage(bytes, importedImageName(suggestedName, mimeType), document.importsPath);
        } catch (const KorvelError& error) {
            result.error = tr("Couldn’t import the dropped image: ") + error.message();
            return;
        }
        // Goes through the same append as dropped files, so the import is stored as an ordinary
        // entry that only its path marks as the tray's own.
        result.added = document.append({QUrl::fromLocalFile(path)});
    });
}

void FileTrayDocumentStore::append(const QList<QUrl>& urls)
{
    if (!m_canWrite)
        return;
    post([urls](Document& document, Result& result) { result.added = document.append(urls); });
}

void FileTrayDocumentStore::remove(const TrayFile& entry)
{
    if (!m_canWrite)
        return;
    const QUuid id = entry.id; // `entry` may be one of the list's own
    // An entry that is not shown ends here, with no request posted.
    if (m_files.removeIf([&](const TrayFile& kept) { return kept.id == id; }) == 0)
        return;
    // The row goes before the worker has run; the posted job then removes the same id from the
    // document.
    publishRows();
    emit filesChanged();
    post([id](Document& document, Result&) { document.remove({id}); });
}

void FileTrayDocumentStore::clear()
{
    if (!m_canWrite)
        return;
    // The entries shown go; one whose addition is still under way stays.
    QSet<QUuid> ids;
    for (const TrayFile& file : std::exchange(m_files, {}))
        ids.insert(file.id);
    if (!ids.isEmpty()) {
        publishRows();
        emit filesChanged();
    }
    post([ids](Document& document, Result&) { document.remove(ids); });
}

void FileTrayDocumentStore::refreshRows()
{
    // Even an empty edit makes runJob() build the rows afresh, and it retries a save that failed
    // before.
    post([](Document&, Result&) {});
}

void FileTrayDocumentStore::chooseFiles()
{
    openChooser(false);
}

void FileTrayDocumentStore::chooseFolder()
{
    openChooser(true);
}

void FileTrayDocumentStore::openChooser(bool folder)
{
    if (!m_canWrite)
        return;
    auto* dialog = new QFileDialog;
    // open() returns at once, so the dialog has to outlive this method and deletes itself when
    // closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(folder ? QFileDialog::Directory : QFileDialog::ExistingFiles);
    dialog->setOption(QFileDialog::ReadOnly); // no new folders
    dialog->setOption(QFileDialog::ShowDirsOnly, folder);
    dialog->setLabelText(QFileDialog::Accept, tr("Add"));
    // Connected with the store as context: a dialog that outlives the store adds nothing.
    connect(dialog, &QDialog::accepted, this, [this, dialog] { append(dialog->selectedUrls()); });
    dialog->open();
    dialog->raise();
    dialog->activateWindow();
}

void FileTrayDocumentStore::useBackends(std::shared_ptr<ClipboardWriter> clipboard, LinkOpener* links,
                                        std::unique_ptr<Thumbnailer> thumbnailer)
{
    m_clipboard = std::move(clipboard);
    m_links = links;
    // Has to be set before the first thumbnails() call, which moves it into the cache; one set
    // later is not picked up.
    m_thumbnailer = std::move(thumbnailer);
}

FileTrayThumbnailCache& FileTrayDocumentStore::thumbnails()
{
    // Made on first use and owned by the store as its parent.
    if (!m_thumbnails)
        m_thumbnails = new FileTrayThumbnailCache(std::move(m_thumbnailer), this);
    return *m_thumbnails;
}

void FileTrayDocumentStore::open(const QString& path) const
{
    if (m_links)
        m_links->open(QUrl::fromLocalFile(path), LinkOrigin::localFile);
}

void FileTrayDocumentStore::showInFileManager(const QString& path) const
{
    // The qualification picks the free function; the bare name would find this method.
    if (m_links)
        korvel::showInFileManager(path, *m_links);
}

void FileTrayDocumentStore::copy(const QString& path) const
{
    if (m_clipboard)
        file_tray_panel::copyFiles(*m_clipboard, {path});
}

} // namespace korvel

#include "moc_FileTrayDocumentStore.cpp"
