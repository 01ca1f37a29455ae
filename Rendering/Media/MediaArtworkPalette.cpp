/*
 * Reduces artwork to four colours by shrinking it, counting its pixels in a coarse histogram and
 * picking cells that are both well filled and far apart in colour. The overload for bytes only
 * decodes and hands over to the one for images, so a failed decode ends as a null image and yields
 * the grey palette. Fewer than four distinct picks are repeated in turn, and each place is brought
 * into a middle range of brightness. No state is kept between calls.
 */
#include "Rendering/Media/MediaArtworkPalette.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvel::MediaArtworkPalette {

namespace {

// One histogram cell: the summed colours of its pixels and their number. mean() divides by
// `count`, so call it only on a cell that holds a pixel.
struct Swatch {
    float sum[3] = {0, 0, 0};
    float count = 0;
    MediaPaletteColor mean() const { return {sum[0] / count, sum[1] / count, sum[2] / count}; }
};

float distanceSquared(const MediaPaletteColor& a, const MediaPaletteColor& b)
{
    const float r = a.red - b.red, g = a.green - b.green, bl = a.blue - b.blue;
    return r * r + g * g + bl * bl;
}

// At most kThumbnailSize on its longer side, in sRGB as premultiplied RGBA bytes.
QImage thumbnail(QImage image)
{
    // Shrinking first bounds the counting loop: 1000 by 500 becomes 48 by 24. Smaller images are
    // not enlarged.
    if (image.width() > kThumbnailSize || image.height() > kThumbnailSize)
        image = image.scaled(kThumbnailSize, kThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // An image without a colour space keeps its values and is read as sRGB.
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    return image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

} // namespace

QImage decodeImage(const QByteArray& imageBytes)
{
    QBuffer buffer;
    buffer.setData(imageBytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Has to be set before read(). An image over the limit makes read() return a null image.
    reader.setAllocationLimit(kImageAllocationLimitMB);
    return reader.read();
}

MediaSpectrumPalette extract(const QByteArray& imageBytes)
{
    return extract(decodeImage(imageBytes));
}

MediaSpectrumPalette extract(const QImage& original)
{
    if (original.isNull())
        return neutral;
    const QImage image = thumbnail(original);

    // 16 steps for each of three channels: 16 * 16 * 16 = 4096 cells.
    std::vector<Swatch> swatches(4096);
    for (int y = 0; y < image.height(); ++y) {
        const uchar* pixel = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x, pixel += 4) {
            const int alpha = pixel[3];
            // Pixels less than half opaque don't count, which also keeps the division by alpha
            // below away from zero.
            if (alpha < 128)
                continue;
            // Dividing by alpha undoes the premultiplication: a byte of 100 at alpha 200 is 0.5.
            const float a = float(alpha);
            const float rgb[3] = {pixel[0] / a, pixel[1] / a, pixel[2] / a};
            // Red is the highest digit in base 16: (1, 0.5, 0) gives steps 15, 7, 0 and index
            // 3952. The min keeps each digit at 15 or less, so the index stays inside the table.
            int index = 0;
            for (float v : rgb)
                index = index * 16 + std::min(int(15 * v), 15);
            Swatch& swatch = swatches[std::size_t(index)];
            for (int c = 0; c < 3; ++c)
                swatch.sum[c] += rgb[c];
            swatch.count += 1;
        }
    }

    std::vector<const Swatch*> full;
    for (const Swatch& swatch : swatches) {
        if (swatch.count > 0)
            full.push_back(&swatch);
    }
    if (full.empty())
        return neutral;

    std::vector<const Swatch*> vivid;
    float vividCount = 0, totalCount = 0;
    for (const Swatch* swatch : full) {
        totalCount += swatch->count;
        const MediaPaletteColor m = swatch->mean();
        const float high = std::max({m.red, m.green, m.blue});
        const float low = std::min({m.red, m.green, m.blue});
        // Vivid means a clear difference between the strongest and weakest channel, and not almost
        // black.
        if (high - low > 0.1f && high > 0.12f) {
            vivid.push_back(swatch);
            vividCount += swatch->count;
        }
    }
    // Greys are dropped only if enough vivid pixels remain. An opaque 48 by 48 thumbnail has 2304
    // pixels, so 2% asks for 47 of them; small images need at least 12. Either way `working` is
    // not empty, which front() below relies on.
    const std::vector<const Swatch*>& working = vividCount >= std::max(12.0f, 0.02f * totalCount) ? vivid : full;

    std::vector<MediaPaletteColor> colors;
    const Swatch* largest = working.front();
    for (const Swatch* swatch : working) {
        if (swatch->count > largest->count)
            largest = swatch;
    }
    colors.push_back(largest->mean());

    // Each round takes the cell with the highest product of distance to the nearest chosen colour
    // and root of its count. The root keeps large areas from winning by size alone: 100 times the
    // pixels weigh 10 times as much. A cell already chosen has distance 0 and scores 0.
    while (colors.size() < 4) {
        const Swatch* best = nullptr;
        float bestScore = 0, bestDistance = 0;
        for (const Swatch* swatch : working) {
            const MediaPaletteColor m = swatch->mean();
            float nearest = distanceSquared(m, colors.front());
            for (const MediaPaletteColor& c : colors)
                nearest = std::min(nearest, distanceSquared(m, c));
            const float score = std::sqrt(swatch->count) * nearest;
            if (!best || score > bestScore) {
                best = swatch;
                bestScore = score;
                bestDistance = nearest;
            }
        }
        // The distance is squared, so 0.012 is about 0.11 apart. A best cell closer than that
        // would look like a repeat.
        if (bestDistance < 0.012f)
            break;
        colors.push_back(best->mean());
    }

    MediaSpectrumPalette palette;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        MediaPaletteColor c = colors[i % colors.size()];
        const float m = std::max({c.red, c.green, c.blue});
        if (m > 0.01f) {
            // One factor for all channels keeps the hue while the strongest channel lands within
            // 0.42 to 0.88: (0.2, 0.1, 0) is scaled by 2.1 to (0.42, 0.21, 0).
            const float scale = std::clamp(m, 0.42f, 0.88f) / m;
            c = {c.red * scale, c.green * scale, c.blue * scale};
        } else {
            // Almost black has no useful hue, and dividing by its tiny maximum would blow up
            // noise.
            c = {0.28f, 0.28f, 0.28f};
        }
        palette[i] = c;
    }
    return palette;
}

QList<QColor> toColors(const MediaSpectrumPalette& palette)
{
    QList<QColor> colors;
    for (const MediaPaletteColor& c : palette)
        colors.push_back(QColor::fromRgbF(c.red, c.green, c.blue));
    return colors;
}

} // namespace korvel::MediaArtworkPalette
