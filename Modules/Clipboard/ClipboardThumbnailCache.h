#pragma once
// The thumbnails of clipboard rows: one image provider ("image://clipboard-thumbnail/…")
// shared by every row, over one process-wide cache of 64 images keyed by thumbnail path.

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>
#include <QString>

namespace korvel {

class ClipboardThumbnailCache {
public:
    static constexpr int kCapacity = 64;
    static ClipboardThumbnailCache& shared();

    // The image of the thumbnail file, from the cache or loaded and kept; a null image (not
    // kept) when the file does not load.
    QImage image(const QString& thumbnailPath);
    bool contains(const QString& thumbnailPath) const;

private:
    mutable QMutex m_mutex;
    QCache<QString, QImage> m_images{kCapacity};
};

class ClipboardThumbnailProvider final : public QQuickImageProvider {
public:
    static constexpr char kProviderID[] = "clipboard-thumbnail";
    ClipboardThumbnailProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    // `id` is the thumbnail path in hexadecimal UTF-8.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
    // The source URL of a thumbnail path.
    static QString source(const QString& thumbnailPath);
};

} // namespace korvel
