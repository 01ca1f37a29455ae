#include "Platform/Thumbnailer/Thumbnailer.h"

#include "Core/RegularFile.h"
#include "Platform/Thumbnailer/ThumbnailCacheLayout.h"

#include <QFile>

#include <sys/stat.h>

namespace korvel {

std::optional<QImage> cachedThumbnail(const QString& path, int pixelSize)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    const QString uri = thumbnailUri(path);
    for (const ThumbnailFlavor& flavor : flavorsFor(pixelSize)) {
        // The keys are read from the image: QImageReader::text() cuts keys at their first ':'.
        // Another program writes the cache: a FIFO there is passed over, never waited on.
        QString reason;
        const std::optional<QByteArray> bytes = readRegularFile(thumbnailPath(uri, flavor), reason);
        const QImage image = bytes ? QImage::fromData(*bytes, "png") : QImage();
        if (image.isNull())
            continue;
        bool converted = false;
        const qint64 modified = image.text(QStringLiteral("Thumb::MTime")).toLongLong(&converted);
        if (!converted || modified != qint64(info.st_mtime))
            continue;
        const QString uriText = image.text(QStringLiteral("Thumb::URI"));
        if (!uriText.isEmpty() && uriText != uri)
            continue;
        const QString sizeText = image.text(QStringLiteral("Thumb::Size"));
        if (!sizeText.isEmpty() && sizeText.toLongLong() != qint64(info.st_size))
            continue;
        return image;
    }
    return std::nullopt;
}

} // namespace korvel
