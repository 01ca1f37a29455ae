#include "Modules/FileTray/FileTrayDocumentStore.h"

#include "Core/KorvelError.h"
#include "Core/MainThread.h"
#include "Core/Uuid.h"
#include "Modules/FileTray/FileTrayImport.h"
#include "Modules/FileTray/FileTrayPanel.h"
#include "Modules/FileTray/FileTrayThumbnailCache.h"
#include "Platform/FileBookmark.h"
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

} // namespace

FileTrayDocumentStore::FileTrayDocumentStore(QObject* parent)
    : FileTrayStore(parent),
      m_persistencePath(applicationSupportPath() + QStringLiteral("/file-tray.json")),
      m_importsPath(applicationSupportPath() + QStringLiteral("/TrayImports")),
      m_document(m_persistencePath)
{
    connect(this, &FileTrayStore::filesChanged, this, &FileTrayDocumentStore::publishRows);
    const auto document = m_document.load();
    if (m_document.state() == JsonDataFile::LoadState::Missing)
        return;
    try {
        if (!document || !document->is_array())
            throw JsonDecodeError("", "not an array");
        m_files = json::decodeObjects<TrayFile>(*document, "files", trayFileFromJson);
        publishRows();
    } catch (const JsonDecodeError&) {
        m_document.markLoadFailed();
        m_canWrite = false;
        m_persistenceError = restoreFailedMessage();
    }
}

FileTrayDocumentStore::~FileTrayDocumentStore() = default;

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
    for (const TrayFile& file : std::as_const(m_files))
        rows.push_back({uuidString(file.id), file.displayName, file.resolvedPath()});
    m_rows.setRows(std::move(rows));
}

bool FileTrayDocumentStore::accept(const QMimeData& providers)
{
    if (!m_canWrite)
        return false;
    const FileTrayDrop drop = fileTrayDrop(providers);
    if (!drop.fileUrls.isEmpty()) {
        postToMainThread([store = QPointer(this), urls = drop.fileUrls] {
            if (store)
                store->append(urls);
        });
    } else if (drop.imageFormat) {
        importImage(providers.data(*drop.imageFormat), *drop.imageFormat, drop.suggestedName);
    }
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
    const QString name = importedImageName(suggestedName, mimeType);
    m_importWorker.run(
        [bytes, name, importsPath = m_importsPath] {
            applicationSupportDirectory(); // made private before anything is put in it
            return copyImportedImage(bytes, name, importsPath);
        },
        this,
        [this](Outcome<QString> outcome) {
            try {
                append({QUrl::fromLocalFile(outcome.get())});
            } catch (const KorvelError& error) {
                setPersistenceError(tr("Couldn’t import the dropped image: ") + error.message());
            }
        });
}

void FileTrayDocumentStore::append(const QList<QUrl>& urls)
{
    if (!m_canWrite)
        return;
    QSet<QString> known;
    for (const TrayFile& file : std::as_const(m_files))
        known.insert(standardizedPath(file.resolvedPath()));
    QList<TrayFile> added;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = standardizedPath(url.toLocalFile());
        if (!QDir::isAbsolutePath(path) || known.contains(path))
            continue;
        known.insert(path);
        TrayFile file;
        file.id = QUuid::createUuid();
        file.fallbackPath = path;
        file.displayName = path.section(QLatin1Char('/'), -1);
        file.addedAt = ReferenceDate::fromDateTime(QDateTime::currentDateTimeUtc());
        file.bookmarkData = makeFileBookmark(path);
        added.append(file);
    }
    if (added.isEmpty())
        return;
    m_files.append(added);
    ++m_additionRevision;
    emit filesChanged();
    emit additionRevisionChanged();
    persist();
}

bool FileTrayDocumentStore::persist()
{
    if (!m_canWrite)
        return false;
    try {
        applicationSupportDirectory();
        writeFileAtomically(m_persistencePath, serializeJson(json::encodeObjects(m_files, [](const TrayFile& file) {
                                return toJson(file);
                            })));
    } catch (const std::exception&) {
        setPersistenceError(tr("Couldn’t save file references."));
        return false;
    }
    setPersistenceError({});
    removePendingImports();
    return true;
}

void FileTrayDocumentStore::remove(const TrayFile& entry)
{
    if (!m_canWrite)
        return;
    const TrayFile file = entry; // `entry` may be one of the list's own
    const qsizetype removed = m_files.removeIf([&](const TrayFile& kept) { return kept.id == file.id; });
    if (removed == 0)
        return;
    emit filesChanged();
    if (persist())
        removeOwnedImport(file);
    else
        m_pendingImportRemovals.append(file);
}

void FileTrayDocumentStore::clear()
{
    if (!m_canWrite)
        return;
    const QList<TrayFile> kept = std::exchange(m_files, {});
    if (!kept.isEmpty())
        emit filesChanged();
    if (persist()) {
        for (const TrayFile& file : kept)
            removeOwnedImport(file);
    } else {
        m_pendingImportRemovals.append(kept);
    }
}

void FileTrayDocumentStore::removePendingImports()
{
    if (m_pendingImportRemovals.isEmpty())
        return;
    // An entry added again since its removal keeps its file.
    QSet<QString> inTray;
    for (const TrayFile& file : std::as_const(m_files))
        inTray.insert(standardizedPath(file.resolvedPath()));
    const QList<TrayFile> pending = std::exchange(m_pendingImportRemovals, {});
    for (const TrayFile& file : pending) {
        if (!inTray.contains(standardizedPath(file.resolvedPath())))
            removeOwnedImport(file);
    }
}

bool FileTrayDocumentStore::isOwnedImport(const QString& path) const
{
    const QStringList imports = standardizedPath(m_importsPath).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList components = standardizedPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return components.size() == imports.size() + 2 && components.mid(0, imports.size()) == imports;
}

void FileTrayDocumentStore::removeOwnedImport(const TrayFile& file)
{
    const QString path = standardizedPath(file.resolvedPath());
    if (!isOwnedImport(path))
        return;
    const QString folderPath = path.section(QLatin1Char('/'), 0, -2);
    QDir folder(folderPath);
    if (folder.exists() && !folder.removeRecursively())
        setPersistenceError(tr("Couldn’t remove an imported tray file."));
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
    m_thumbnailer = std::move(thumbnailer);
}

FileTrayThumbnailCache& FileTrayDocumentStore::thumbnails()
{
    if (!m_thumbnails)
        m_thumbnails = new FileTrayThumbnailCache(std::move(m_thumbnailer), this);
    return *m_thumbnails;
}

void FileTrayDocumentStore::open(const QString& path) const
{
    if (m_links)
        m_links->open(QUrl::fromLocalFile(path), LinkOrigin::localFile);
}

void FileTrayDocumentStore::copy(const QString& path) const
{
    if (m_clipboard)
        file_tray_panel::copyFiles(*m_clipboard, {path});
}

} // namespace korvel

#include "moc_FileTrayDocumentStore.cpp"
