/*
 * Turns a clipboard entry into the data a drag hands to another application. content() chooses
 * bytes and URLs by the entry's kind, and mimeData() then wraps them as formats. Only the image
 * case writes to disk, through writeImageCopy(), below the one folder that temporaryFolder() keeps
 * for the whole process.
 */
#include "Modules/Clipboard/ClipboardDragItem.h"

#include "Modules/Clipboard/ClipboardContent.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>
#include <QUuid>

namespace korvel {

namespace {
// Made on a worker, removed on the main thread when Korvel quits.
QMutex folderMutex;
// Null until the first successful creation and again once the quit handler has run; read and
// changed only with folderMutex held.
QTemporaryDir* folder = nullptr;

// A copy of `png` for file managers, each drag in a folder of its own so names never clash;
// none when it could not be written.
std::optional<QUrl> writeImageCopy(const QByteArray& png)
{
    const QString base = ClipboardDragItem::temporaryFolder();
    // An empty base would turn the path below into one at the file system's root.
    if (base.isEmpty())
        return std::nullopt;
    const QString dragFolder = base + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QFile copy(dragFolder + QStringLiteral("/Clipboard image.png"));
    // The order matters: open() does not create missing parent folders, so mkpath() has to run
    // first. A write of fewer bytes than the image has counts as a failure.
    if (!QDir().mkpath(dragFolder) || !copy.open(QIODevice::WriteOnly) || copy.write(png) != png.size())
        return std::nullopt;
    copy.close();
    return QUrl::fromLocalFile(copy.fileName());
}
} // namespace

QString ClipboardDragItem::temporaryFolder()
{
    // Held through the creation, so two threads asking at once get the same folder.
    const QMutexLocker locked(&folderMutex);
    if (!folder) {
        folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/korvel-drag-XXXXXX"));
        // A failed folder is dropped again, so the next call makes a fresh attempt.
        if (!folder->isValid()) {
            delete folder;
            folder = nullptr;
            return {};
        }
        if (auto* application = QCoreApplication::instance())
            QObject::connect(application, &QCoreApplication::aboutToQuit, application, [] {
                const QMutexLocker locked(&folderMutex);
                // Deleting the QTemporaryDir also removes the directory with all the copies in it.
                delete folder;
                folder = nullptr;
            });
    }
    return folder->path();
}

bool ClipboardDragItem::isAtHand(const ClipboardEntry& entry)
{
    return (entry.kind == ClipboardEntryKind::Text || entry.kind == ClipboardEntryKind::Link) && !entry.isTextCut;
}

std::optional<ClipboardDragContent> ClipboardDragItem::content(const ClipboardEntry& entry,
                                                               const std::optional<QByteArray>& stored)
{
    ClipboardDragContent content;
    switch (entry.kind) {
    case ClipboardEntryKind::Text:
        if (!stored)
            return std::nullopt;
        content.text = *stored;
        return content;
    case ClipboardEntryKind::Link: {
        // The bytes are decoded only to parse the link; the drag's text keeps them as stored.
        const std::optional<QUrl> url = stored ? clipboardLink(QString::fromUtf8(*stored)) : std::nullopt;
        if (!url)
            return std::nullopt;
        content.urls = {*url};
        content.text = *stored;
        return content;
    }
    case ClipboardEntryKind::File:
        // isFile() is false for a directory too, so a path that now leads to one gives no content.
        if (!entry.payloadPath || !QFileInfo(*entry.payloadPath).isFile())
            return std::nullopt;
        content.urls = {QUrl::fromLocalFile(*entry.payloadPath)};
        return content;
    case ClipboardEntryKind::Image:
        if (!stored)
            return std::nullopt;
        content.png = *stored;
        // A failed copy does not cancel the drag: the PNG bytes still go, just without a URL.
        if (const std::optional<QUrl> copy = writeImageCopy(*stored))
            content.urls = {*copy};
        return content;
    }
    return std::nullopt;
}

std::unique_ptr<QMimeData> ClipboardDragItem::mimeData(const ClipboardDragContent& content)
{
    auto data = std::make_unique<QMimeData>();
    if (content.png)
        data->setData(QStringLiteral("image/png"), *content.png);
    if (!content.urls.isEmpty())
        data->setUrls(content.urls);
    // The text's UTF-8 bytes as they are: a large text is not doubled into a QString.
    if (content.text)
        data->setData(QStringLiteral("text/plain"), *content.text);
    return data;
}

} // namespace korvel
