#include "Platform/Thumbnailer/Thumbnailer.h"

#include "Platform/Thumbnailer/ThumbnailCacheLayout.h"

#include <QFile>
#include <QImageReader>

#include <sys/stat.h>

namespace korvel {

std::optional<QImage> cachedThumbnail(const QString& path, int pixelSize)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    const QString uri = thumbnailUri(path);
    for (const ThumbnailFlavor& flavor : flavorsFor(pixelSize)) {
        QImageReader reader(thumbnailPath(uri, flavor));
        if (!reader.canRead())
            continue;
        // Text chunks come before the image data in the files the desktop writes.
        bool converted = false;
        const qint64 modified = reader.text(QStringLiteral("Thumb::MTime")).toLongLong(&converted);
        if (!converted || modified != qint64(info.st_mtime))
            continue;
        const QString uriText = reader.text(QStringLiteral("Thumb::URI"));
        if (!uriText.isEmpty() && uriText != uri)
            continue;
        const QString sizeText = reader.text(QStringLiteral("Thumb::Size"));
        if (!sizeText.isEmpty() && sizeText.toLongLong() != qint64(info.st_size))
            continue;
        QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return std::nullopt;
}

} // namespace korvel
