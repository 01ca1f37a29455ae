#pragma once
// Serves the tray's thumbnails to QML images without blocking: an Image whose source is
// fileTrayThumbnailSource(path, scale) gets the picture of FileTrayThumbnailCache.

#include <QPointer>
#include <QQuickAsyncImageProvider>
#include <QString>
#include <QUrl>

#include <optional>

namespace korvel {

class FileTrayThumbnailCache;

// The provider's name in the engine: "image://filetray-thumbnail/…".
inline constexpr const char* kFileTrayThumbnailProviderID = "filetray-thumbnail";

QUrl fileTrayThumbnailSource(const QString& path, double scale);

struct FileTrayThumbnailRequest {
    QString path;
    double scale = 1;
};
// The path and scale an image id names; nullopt for an id not made by fileTrayThumbnailSource.
std::optional<FileTrayThumbnailRequest> fileTrayThumbnailRequest(const QString& id);

class FileTrayThumbnailProvider final : public QQuickAsyncImageProvider {
public:
    // The cache lives on the main thread; pictures asked for once it is gone come back empty.
    explicit FileTrayThumbnailProvider(FileTrayThumbnailCache& cache);

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

private:
    QPointer<FileTrayThumbnailCache> m_cache;
};

} // namespace korvel
