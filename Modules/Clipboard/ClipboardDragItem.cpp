#include "Modules/Clipboard/ClipboardDragItem.h"

#include "Core/RegularFile.h"
#include "Modules/Clipboard/ClipboardContent.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

namespace korvel {

namespace {
QTemporaryDir*& folder()
{
    static QTemporaryDir* temporary = nullptr;
    return temporary;
}
} // namespace

QString ClipboardDragItem::temporaryFolder()
{
    QTemporaryDir*& temporary = folder();
    if (!temporary) {
        temporary = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/korvel-drag-XXXXXX"));
        if (!temporary->isValid()) {
            delete temporary;
            temporary = nullptr;
            return {};
        }
        if (auto* application = QCoreApplication::instance())
            QObject::connect(application, &QCoreApplication::aboutToQuit, [] {
                delete folder();
                folder() = nullptr;
            });
    }
    return temporary->path();
}

std::unique_ptr<QMimeData> ClipboardDragItem::mimeData(const ClipboardEntry& entry,
                                                       const std::optional<QByteArray>& wholeText)
{
    auto data = std::make_unique<QMimeData>();
    // The text's UTF-8 bytes as they are: a large text is not doubled into a QString.
    const auto setText = [&] {
        data->setData(QStringLiteral("text/plain"), wholeText ? *wholeText : entry.text.toUtf8());
    };
    switch (entry.kind) {
    case ClipboardEntryKind::Text:
        setText();
        return data;
    case ClipboardEntryKind::Link: {
        const std::optional<QUrl> url = clipboardLink(wholeText ? QString::fromUtf8(*wholeText) : entry.text);
        if (!url)
            return nullptr;
        data->setUrls({*url});
        setText();
        return data;
    }
    case ClipboardEntryKind::File:
        if (!entry.payloadPath || !QFileInfo(*entry.payloadPath).isFile())
            return nullptr;
        data->setUrls({QUrl::fromLocalFile(*entry.payloadPath)});
        return data;
    case ClipboardEntryKind::Image: {
        QString reason;
        const std::optional<QByteArray> read = entry.payloadPath ? readRegularFile(*entry.payloadPath, reason) : std::nullopt;
        if (!read)
            return nullptr;
        const QByteArray& png = *read;
        data->setData(QStringLiteral("image/png"), png);
        // A copy for file managers, each drag in a folder of its own so names never clash.
        const QString base = temporaryFolder();
        if (!base.isEmpty()) {
            const QString dragFolder = base + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
            QFile copy(dragFolder + QStringLiteral("/Clipboard image.png"));
            if (QDir().mkpath(dragFolder) && copy.open(QIODevice::WriteOnly) && copy.write(png) == png.size()) {
                copy.close();
                data->setUrls({QUrl::fromLocalFile(copy.fileName())});
            }
        }
        return data;
    }
    }
    return nullptr;
}

} // namespace korvel
