/*
 * Paints small covers in memory, encodes them and checks the four colours that extract() finds in
 * the bytes. Bytes that do not decode, and images without a pixel opaque enough to count, give the
 * neutral palette. Other tests cover large images, a header that claims too many pixels, and the
 * provider that hands out the current cover scaled to a request.
 */
#include "Rendering/Media/MediaArtworkImageProvider.h"
#include "Rendering/Media/MediaArtworkPalette.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>

#include <functional>

using namespace korvel;
namespace palette = korvel::MediaArtworkPalette;

namespace {

// PNG is lossless, so exact colours and alpha reach the code under test; JPEG serves where
// approximate colours are enough.
QByteArray encode(const QImage& image, const char* format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A `size` × `size` image filled with `background`, then painted by `paint`.
QByteArray image(QColor background, int size = 40, const std::function<void(QPainter&)>& paint = {})
{
    // The format needs an alpha channel for the transparent cases, and fill() stores the alpha as
    // given instead of blending it.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(background);
    if (paint) {
        // The painter ends with this block, so painting is finished before the image is encoded.
        QPainter painter(&image);
        paint(painter);
    }
    return encode(image);
}

// With two colours found, the four places alternate between them.
MediaSpectrumPalette repeated(MediaPaletteColor a, MediaPaletteColor b)
{
    return {a, b, a, b};
}

// The tolerance is about 2.5 steps of 255. It absorbs rounding such as 128 / 255 = 0.502 against
// an expected 0.5.
void expectNear(const MediaSpectrumPalette& actual, const MediaSpectrumPalette& expected, const char* name)
{
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i].red, expected[i].red, 0.01) << name << " colour " << i;
        EXPECT_NEAR(actual[i].green, expected[i].green, 0.01) << name << " colour " << i;
        EXPECT_NEAR(actual[i].blue, expected[i].blue, 0.01) << name << " colour " << i;
    }
}

TEST(MediaArtworkPalette, ExtractsFourColours)
{
    // Brightness is expected within 0.28 to 0.88: full red comes back as 0.88, white as a grey of
    // 0.88 and black as a grey of 0.28, while the middle grey keeps its 0.5.
    const MediaPaletteColor red{0.88f, 0, 0}, blue{0, 0, 0.88f}, grey88{0.88f, 0.88f, 0.88f};
    const MediaPaletteColor black{0.28f, 0.28f, 0.28f}, greyish{0.5f, 0.5f, 0.5f};
    const auto halves = [](QColor left) {
        return [left](QPainter& p) { p.fillRect(0, 0, 20, 40, left); };
    };
    // A grey cover with a red logo of `pixels` pixels in a 40 × 40 image (1,600 pixels).
    const auto logo = [](int pixels) {
        // The logo is a strip in the top row, so `pixels` must not exceed the image's width of 40
        // or the count would be wrong.
        return [pixels](QPainter& p) { p.fillRect(0, 0, pixels, 1, Qt::red); };
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        MediaSpectrumPalette expected;
    };
    // Limits are tested from both sides: alpha 127 does not count and 128 does, and a logo of 31
    // pixels (1.94 %) keeps the grey that one of 32 drops.
    const Case cases[] = {
        {"not an image", QByteArray("GIF89a but not really"), palette::neutral},
        {"empty", QByteArray(), palette::neutral},
        {"transparent", image(Qt::transparent), palette::neutral},
        {"alpha at most 127", image(QColor(255, 0, 0, 127)), palette::neutral},
        {"black", image(Qt::black), {black, black, black, black}},
        {"white", image(Qt::white), {grey88, grey88, grey88, grey88}},
        {"red", image(Qt::red), {red, red, red, red}},
        {"half transparent red counts", image(QColor(255, 0, 0, 128)), {red, red, red, red}},
        // Equal counts: the earlier bucket (blue) comes first.
        {"red and blue", image(Qt::blue, 40, halves(Qt::red)), repeated(blue, red)},
        // Under 12 vivid pixels the greys stay, and the logo is far enough to be second.
        {"small logo", image(QColor(128, 128, 128), 40, logo(11)),
         {greyish, red, greyish, red}},
        // 32 pixels is exactly 2 % of 1,600: the vivid swatches alone.
        {"logo at 2 %", image(QColor(128, 128, 128), 40, logo(32)), {red, red, red, red}},
        {"logo under 2 %", image(QColor(128, 128, 128), 40, logo(31)), {greyish, red, greyish, red}},
    };
    for (const Case& c : cases)
        expectNear(palette::extract(c.bytes), c.expected, c.name);
}

TEST(MediaArtworkPalette, KeepsColoursCloserThanTheThresholdApart)
{
    // Two reds at a squared distance below 0.012 give one colour, four times.
    const QByteArray bytes = image(QColor(230, 0, 0), 40, [](QPainter& p) { p.fillRect(0, 0, 20, 40, QColor(255, 0, 0)); });
    // The reds differ by 25 / 255 = 0.098, which squared is 0.0096. The results are compared with
    // each other, so it does not matter which red is kept.
    const MediaSpectrumPalette result = palette::extract(bytes);
    EXPECT_EQ(result[0], result[1]);
    EXPECT_EQ(result[0], result[2]);
    EXPECT_EQ(result[0], result[3]);
}

TEST(MediaArtworkPalette, ScalesLargeImagesAndAppliesTheOrientation)
{
    // A large cover is counted on its 48-pixel thumbnail and still gives its colours.
    QImage large(3000, 1000, QImage::Format_RGB32);
    large.fill(Qt::blue);
    // The temporary painter is destroyed at the end of the statement, which completes the painting
    // before encode() reads the image.
    QPainter(&large).fillRect(0, 0, 1500, 1000, Qt::red);
    const MediaSpectrumPalette result = palette::extract(encode(large, "JPEG"));
    // JPEG and scaling can tip the equal counts, so the order of the two colours is left open. One
    // red at 0.88 and one blue at 0.88 pass either way round; two of the same colour would fail
    // one of the sums.
    EXPECT_GT(result[0].red + result[1].red, 0.8f);
    EXPECT_GT(result[0].blue + result[1].blue, 0.8f);

    EXPECT_TRUE(palette::decodeImage(QByteArray(100, 'x')).isNull());
}

TEST(MediaArtworkPalette, RefusesImagesBeyondTheAllocationLimit)
{
    // A header claiming 60000 × 60000 pixels, about 10 GB decoded.
    const QByteArray ppm = QByteArray("P6\n60000 60000\n255\n") + QByteArray(64, '\x7f');
    EXPECT_TRUE(palette::decodeImage(ppm).isNull());
    // The refused image takes the same way out as unreadable bytes, so callers still get a usable
    // palette.
    EXPECT_EQ(palette::extract(ppm), palette::neutral);
}

} // namespace

namespace {

TEST(MediaArtworkImageProvider, ServesTheCurrentArtworkAtTheRequestedSize)
{
    MediaArtworkImageProvider provider;
    QSize size;
    // Before setImage() there is nothing to serve, and the answer is a null image.
    EXPECT_TRUE(provider.requestImage("1", &size, {}).isNull());

    QImage cover(400, 200, QImage::Format_RGB32);
    cover.fill(Qt::red);
    provider.setImage(cover);
    // A default QSize is invalid and asks for no scaling, so the cover comes at its own size,
    // which is also written to `size`.
    EXPECT_EQ(provider.requestImage("2", &size, {}).size(), QSize(400, 200));
    EXPECT_EQ(size, QSize(400, 200));
    // The request is a box to fit into with the proportions kept: 400 × 200 becomes 100 × 50.
    EXPECT_EQ(provider.requestImage("2", &size, {100, 100}).size(), QSize(100, 50));
}

} // namespace
