#pragma once
// Thumbnails the desktop already made or makes on request, kept in the freedesktop.org
// thumbnail cache ($XDG_CACHE_HOME/thumbnails).

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace korvel {

// The cached thumbnail of the file at `path` that is at least `pixelSize` wide or tall (a
// smaller one when there is no such), only while it matches the file's modification time.
// Reads, never writes.
std::optional<QImage> cachedThumbnail(const QString& path, int pixelSize);

class Thumbnailer {
public:
    virtual ~Thumbnailer() = default;

    // Asks for a thumbnail of the file at `path` of `mimeType` at least `pixelSize` large;
    // `done` runs once on the main thread with it, or with nothing when there is none or no
    // answer comes in time. It never runs once `context` is gone. Call on the main thread.
    virtual void requestThumbnail(const QString& path, const QString& mimeType, int pixelSize, QObject* context,
                                  std::function<void(std::optional<QImage>)> done) = 0;
};

} // namespace korvel
