#pragma once
// Where the freedesktop.org thumbnail cache keeps a file's thumbnails.

#include <QString>

#include <vector>

namespace korvel {

struct ThumbnailFlavor {
    const char* name; // the folder and the service's flavour name
    int pixelSize;
};

// "file://" and the percent-encoded absolute path.
QString thumbnailUri(const QString& path);
// $XDG_CACHE_HOME/thumbnails/<flavour>/<md5 of the URI>.png
QString thumbnailPath(const QString& uri, const ThumbnailFlavor& flavor);
// The flavours worth reading for a picture `pixelSize` large: the large enough ones smallest
// first, then the smaller ones largest first.
std::vector<ThumbnailFlavor> flavorsFor(int pixelSize);

} // namespace korvel
