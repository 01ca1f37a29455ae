#pragma once
// The small pictures of the tray's rows, 36 points square, shared by all rows of the process:
// the desktop's thumbnail cache, else the image itself, else the desktop's thumbnailer when it
// answers in time, else the icon of the file's type. At most 256 pictures stay in memory.

#include "Core/SerialWorker.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace korvel {

class Thumbnailer;

inline constexpr int kFileTrayThumbnailPoints = 36;

// The shortest decimal that reads back as `value`, with at least one fractional digit
// ("2.0", "1702456789.25").
QString shortestDecimal(double value);

// "<path>|<modified, seconds since 1970>|<size in bytes>|<scale>"; a file whose metadata
// cannot be read gives "0.0" and "0". Reads the file system: call it off the main thread.
QString fileTrayThumbnailKey(const QString& path, double scale);

enum class FileTrayThumbnailSource { DesktopCache, Image, Thumbnailer, Icon };

struct FileTrayThumbnail {
    QImage image;
    FileTrayThumbnailSource source = FileTrayThumbnailSource::Icon;
};

class FileTrayThumbnailCache final : public QObject {
    Q_OBJECT
public:
    static constexpr int kCapacity = 256;

    // Without a thumbnailer, files that neither the desktop's cache nor Qt can picture get
    // their type's icon at once.
    explicit FileTrayThumbnailCache(std::unique_ptr<Thumbnailer> thumbnailer, QObject* parent = nullptr);
    ~FileTrayThumbnailCache() override;

    // Hands `done` the picture of the file at `path` at `scale` pixels per point, on the main
    // thread, unless `context` is gone by then. Never fails: the icon is the last resort.
    // Call on the main thread.
    void thumbnail(const QString& path, double scale, QObject* context,
                   std::function<void(const FileTrayThumbnail&)> done);

    int count() const { return int(m_images.count()); }
    bool contains(const QString& key) const { return m_images.contains(key); }

private:
    void produce(const QString& path, double scale, const QString& key,
                 std::function<void(const FileTrayThumbnail&)> deliver);
    void keep(const QString& key, const FileTrayThumbnail& thumbnail);

    QCache<QString, FileTrayThumbnail> m_images{kCapacity};
    std::unique_ptr<Thumbnailer> m_thumbnailer;
    // Metadata and decoding, off the main thread.
    SerialWorker m_worker{QStringLiteral("app.korvel.file-tray-thumbnails")};
};

} // namespace korvel
