/*
 * Finds a small picture for a path and scale, going from the cheapest source to the last resort.
 * thumbnail() has the worker compute a key and looks it up in m_images; on a miss, produce() has
 * the worker read the disk, then turns to m_thumbnailer and finally to the type's icon. Each new
 * picture passes through keep() before it is delivered. The worker's jobs capture only plain
 * values and leave m_images alone, so the cache has no lock.
 */
#include "Modules/FileTray/FileTrayThumbnailCache.h"

#include "Core/RegularFile.h"
#include "Platform/Thumbnailer/Thumbnailer.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <charconv>
#include <sys/stat.h>

namespace korvel {

namespace {

// 36 points at scale 1.25 make 45 pixels. The minimum of 1 keeps a tiny scale from asking for an
// empty image.
int pixelsFor(double scale) { return qMax(1, qRound(kFileTrayThumbnailPoints * scale)); }

// Only shrinks: at 72 pixels a 200x100 image becomes 72x36, and a 16x16 one stays as it is.
QImage fitted(const QImage& image, int pixels)
{
    if (image.width() <= pixels && image.height() <= pixels)
        return image;
    return image.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// `thumbnail` stays empty when the disk offers no picture; `mimeType` is filled in either way
// because the thumbnailer and the icon need it.
struct LocalPicture {
    std::optional<FileTrayThumbnail> thumbnail;
    QString mimeType;
};

// The desktop's cached thumbnail, or the image itself decoded at the size the row needs.
LocalPicture pictureOnDisk(const QString& path, int pixels)
{
    LocalPicture picture;
    picture.mimeType = QMimeDatabase().mimeTypeForFile(path).name();
    if (auto cached = cachedThumbnail(path, pixels)) {
        picture.thumbnail = FileTrayThumbnail{fitted(*cached, pixels), FileTrayThumbnailSource::DesktopCache};
        return picture;
    }
    // Never waits on a FIFO or a device added to the tray.
    RegularFileDescriptor opened(path);
    QFile file;
    if (!opened.handOverTo(file))
        return picture;
    // The suffix is only a hint: by default QImageReader also looks at the content, so a misnamed
    // image can still be read.
    QImageReader reader(&file, QFileInfo(path).suffix().toLatin1());
    // Applies the orientation stored in the file, so photos taken sideways appear upright.
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return picture;
    const QSize size = reader.size();
    // Scaling inside the reader can avoid a full-size decode: 4000x3000 at 72 pixels is read as
    // 72x54. A 5000x10 strip would round to a height of 0, so each side is at least 1. The box is
    // square, so a picture the reader turns afterwards still fits. Formats that report no size are
    // decoded whole and shrunk by fitted().
    if (size.isValid() && (size.width() > pixels || size.height() > pixels))
        reader.setScaledSize(size.scaled(pixels, pixels, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    const QImage image = reader.read();
    if (!image.isNull())
        picture.thumbnail = FileTrayThumbnail{fitted(image, pixels), FileTrayThumbnailSource::Image};
    return picture;
}

// The icon theme's icon for the file's type; a plain page when the theme has none.
QImage typeIcon(const QString& mimeType, double scale)
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    QIcon icon;
    // Goes from the most specific name to the most general. An unknown type has empty names, which
    // are skipped.
    for (const QString& name : {type.iconName(), type.genericIconName(), QStringLiteral("text-x-generic")}) {
        if (!name.isEmpty() && QIcon::hasThemeIcon(name)) {
            icon = QIcon::fromTheme(name);
            break;
        }
    }
    const QSize points(kFileTrayThumbnailPoints, kFileTrayThumbnailPoints);
    if (!icon.isNull()) {
        QImage image = icon.pixmap(points, scale).toImage();
        if (!image.isNull())
            return image;
    }
    const int pixels = pixelsFor(scale);
    QImage page(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before drawing.
    page.fill(Qt::transparent);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    // The sheet is centred: at 72 pixels it starts at 14.4, 7.2 and measures 43.2 by 57.6.
    const QRectF sheet(pixels * 0.2, pixels * 0.1, pixels * 0.6, pixels * 0.8);
    painter.setPen(QPen(QColor(128, 128, 128), qMax(1.0, scale)));
    painter.setBrush(QColor(240, 240, 240));
    painter.drawRoundedRect(sheet, pixels * 0.05, pixels * 0.05);
    return page;
}

} // namespace

QString shortestDecimal(double value)
{
    char buffer[64];
    // to_chars ignores the locale, so the text always uses a point and the same value gives the
    // same key everywhere.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    bool plainDigits = true;
    for (const QChar c : std::as_const(text))
        plainDigits = plainDigits && (c.isDigit() || c == QLatin1Char('-'));
    // A whole number such as 2 comes out as "2" and becomes "2.0"; text with a point or an
    // exponent, such as "0.5", is left alone.
    if (plainDigits)
        text += QStringLiteral(".0");
    return text;
}

// A change of modification time or size gives a new key, so the picture is made again and the old
// entry is left to age out. The scale keeps pictures for different pixel densities apart. A
// 2048-byte "/a.png" at scale 2 could give "/a.png|1702456789.25|2048|2.0".
QString fileTrayThumbnailKey(const QString& path, double scale)
{
    double modified = 0;
    qint64 size = 0;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
        modified = double(info.st_mtim.tv_sec) + double(info.st_mtim.tv_nsec) / 1e9;
        size = qint64(info.st_size);
    }
    return path + QLatin1Char('|') + shortestDecimal(modified) + QLatin1Char('|') + QString::number(size) +
           QLatin1Char('|') + shortestDecimal(scale);
}

FileTrayThumbnailCache::FileTrayThumbnailCache(std::unique_ptr<Thumbnailer> thumbnailer, QObject* parent)
    : QObject(parent), m_thumbnailer(std::move(thumbnailer))
{
}

// Defined here because destroying the unique_ptr needs the full Thumbnailer type, which the header
// only declares.
FileTrayThumbnailCache::~FileTrayThumbnailCache() = default;

void FileTrayThumbnailCache::thumbnail(const QString& path, double scale, QObject* context,
                                       std::function<void(const FileTrayThumbnail&)> done)
{
    // The QPointer turns null when the context is deleted, so `done` cannot run after the object
    // it serves is gone.
    auto deliver = [context = QPointer(context), done = std::move(done)](const FileTrayThumbnail& thumbnail) {
        if (context)
            done(thumbnail);
    };
    m_worker.run([path, scale] { return fileTrayThumbnailKey(path, scale); }, this,
                 [this, path, scale, deliver = std::move(deliver)](Outcome<QString> key) mutable {
                     // object() also marks the entry as recently used. Requests for one file made
                     // before its picture is ready can each miss and produce it; the later insert
                     // replaces the earlier.
                     if (const FileTrayThumbnail* hit = m_images.object(key.get())) {
                         deliver(*hit);
                         return;
                     }
                     produce(path, scale, key.get(), std::move(deliver));
                 });
}

void FileTrayThumbnailCache::produce(const QString& path, double scale, const QString& key,
                                     std::function<void(const FileTrayThumbnail&)> deliver)
{
    const int pixels = pixelsFor(scale);
    m_worker.run([path, pixels] { return pictureOnDisk(path, pixels); }, this,
                 [this, path, scale, pixels, key, deliver = std::move(deliver)](Outcome<LocalPicture> outcome) {
                     const LocalPicture local = outcome.get();
                     if (local.thumbnail) {
                         keep(key, *local.thumbnail);
                         deliver(*local.thumbnail);
                         return;
                     }
                     // Takes the thumbnailer's answer, where no image and a null image both mean
                     // the type's icon. The icon is made here and not in the worker's job because
                     // typeIcon() uses QPixmap, which belongs to the GUI thread.
                     auto iconOr = [this, key, scale, mimeType = local.mimeType, pixels,
                                    deliver](std::optional<QImage> image) {
                         const FileTrayThumbnail thumbnail =
                             image && !image->isNull()
                                 ? FileTrayThumbnail{fitted(*image, pixels), FileTrayThumbnailSource::Thumbnailer}
                                 : FileTrayThumbnail{typeIcon(mimeType, scale), FileTrayThumbnailSource::Icon};
                         // Icons are kept too, so a file without a picture is not tried again
                         // while its entry lasts.
                         keep(key, thumbnail);
                         deliver(thumbnail);
                     };
                     if (m_thumbnailer)
                         m_thumbnailer->requestThumbnail(path, local.mimeType, pixels, this, std::move(iconOr));
                     else
                         iconOr(std::nullopt);
                 });
}

void FileTrayThumbnailCache::keep(const QString& key, const FileTrayThumbnail& thumbnail)
{
    // The cache owns the copy. Each entry has the default cost of 1, so kCapacity counts pictures,
    // and the least recently used go first.
    m_images.insert(key, new FileTrayThumbnail(thumbnail));
}

} // namespace korvel

#include "moc_FileTrayThumbnailCache.cpp"
