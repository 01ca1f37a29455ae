/*
 * Maps a file to the places where its cached thumbnails can lie: a path to its URI, the URI to an
 * MD5-named PNG per flavour, and a wanted size to the order in which to try the flavours.
 */
#include "Platform/Thumbnailer/ThumbnailCacheLayout.h"

#include "Platform/StandardLocations.h"

#include <QCryptographicHash>
#include <QUrl>

#include <array>

namespace korvel {

namespace {

// Must stay in ascending order of size: for 200, flavorsFor() takes 256, 512 and 1024 going
// forward, then adds 128 going backward.
constexpr std::array<ThumbnailFlavor, 4> kFlavors{{{"normal", 128}, {"large", 256}, {"x-large", 512}, {"xx-large", 1024}}};

} // namespace

QString thumbnailUri(const QString& path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

QString thumbnailPath(const QString& uri, const ThumbnailFlavor& flavor)
{
    const QByteArray hash = QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex();
    return cacheHomeDirectory() + QStringLiteral("/thumbnails/") + QLatin1String(flavor.name) + QLatin1Char('/') +
           QLatin1String(hash) + QStringLiteral(".png");
}

std::vector<ThumbnailFlavor> flavorsFor(int pixelSize)
{
    std::vector<ThumbnailFlavor> flavors;
    for (const ThumbnailFlavor& flavor : kFlavors) {
        if (flavor.pixelSize >= pixelSize)
            flavors.push_back(flavor);
    }
    for (auto it = kFlavors.rbegin(); it != kFlavors.rend(); ++it) {
        if (it->pixelSize < pixelSize)
            flavors.push_back(*it);
    }
    return flavors;
}

} // namespace korvel
