#pragma once
// Four colours for the spectrum, drawn from the now-playing artwork. A pure function of the
// encoded image bytes; may run on any thread.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>

#include <array>

namespace korvel {

// sRGB components from 0 to 1.
struct MediaPaletteColor {
    float red = 0;
    float green = 0;
    float blue = 0;
    bool operator==(const MediaPaletteColor&) const = default;
};

// The colour `t` of the way from `a` to `b` (t from 0 to 1), channel by channel.
inline MediaPaletteColor mixed(const MediaPaletteColor& a, const MediaPaletteColor& b, float t)
{
    return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t};
}

using MediaSpectrumPalette = std::array<MediaPaletteColor, 4>;

namespace MediaArtworkPalette {

// Decoded images may allocate at most this many megabytes; any player supplies the bytes.
inline constexpr int kImageAllocationLimitMB = 256;
// The longer side of the image the colours are counted on.
inline constexpr int kThumbnailSize = 48;

// The grey palette for no artwork or nothing usable in it.
inline constexpr MediaSpectrumPalette neutral{{{0.54f, 0.54f, 0.54f},
                                               {0.40f, 0.40f, 0.40f},
                                               {0.62f, 0.62f, 0.62f},
                                               {0.46f, 0.46f, 0.46f}}};

// The image of encoded bytes with its orientation applied, decoded within the allocation
// limit; null when the bytes aren't an image.
QImage decodeImage(const QByteArray& imageBytes);

// Always four colours; `neutral` for bytes that aren't an image or hold no opaque pixel.
MediaSpectrumPalette extract(const QByteArray& imageBytes);
MediaSpectrumPalette extract(const QImage& image);

// The colours for QML.
QList<QColor> toColors(const MediaSpectrumPalette& palette);

} // namespace MediaArtworkPalette

} // namespace korvel
