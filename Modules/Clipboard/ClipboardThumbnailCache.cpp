/*
 * Loads thumbnail files for QML. source() puts a path into an image URL as hexadecimal;
 * requestImage() turns it back and asks the shared cache, which reads the file when it does not
 * hold the image.
 */
#include "Modules/Clipboard/ClipboardThumbnailCache.h"

#include "Core/RegularFile.h"

#include <QMutexLocker>

namespace korvel {

ClipboardThumbnailCache& ClipboardThumbnailCache::shared()
{
    static ClipboardThumbnailCache cache;
    return cache;
}

QImage ClipboardThumbnailCache::image(const QString& thumbnailPath)
{
    // Held through the file read, so two threads asking for one path do not both load it.
    QMutexLocker lock(&m_mutex);
    if (const QImage* cached = m_images.object(thumbnailPath))
        return *cached;
    QString reason;
    const std::optional<QByteArray> bytes = readRegularFile(thumbnailPath, reason);
    const QImage loaded = bytes ? QImage::fromData(*bytes) : QImage();
    if (loaded.isNull())
        return loaded;
    // The cache owns this copy and may evict it, so callers get a QImage of their own.
    m_images.insert(thumbnailPath, new QImage(loaded));
    return loaded;
}

bool ClipboardThumbnailCache::contains(const QString& thumbnailPath) const
{
    QMutexLocker lock(&m_mutex);
    return m_images.contains(thumbnailPath);
}

QImage ClipboardThumbnailProvider::requestImage(const QString& id, QSize* size, const QSize&)
{
    const QString path = QString::fromUtf8(QByteArray::fromHex(id.toLatin1()));
    const QImage image = ClipboardThumbnailCache::shared().image(path);
    if (size)
        *size = image.size();
    return image;
}

QString ClipboardThumbnailProvider::source(const QString& thumbnailPath)
{
    return QStringLiteral("image://%1/%2")
        .arg(QLatin1String(kProviderID), QString::fromLatin1(thumbnailPath.toUtf8().toHex()));
}

} // namespace korvel
