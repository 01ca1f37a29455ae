#include "tools/ViewGallery/ViewGallery.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// Pixels that differ from the page's plain desktop, which the sheet draws as a smooth
// horizontal gradient: a pixel counts when it differs from the one above it by much.
int drawnPixels(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 48; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor a = rgb.pixelColor(x, y);
            const QColor b = rgb.pixelColor(x, y - 1);
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 24)
                ++count;
        }
    }
    return count;
}

TEST(ViewGallery, EveryPageLoadsAndDrawsAtItsSize)
{
    gallery::registerGalleryTypes();
    const QStringList pages = gallery::pageNames();
    ASSERT_FALSE(pages.isEmpty());
    for (const QString& page : pages) {
        const gallery::Rendering rendering = gallery::renderPage(page, gallery::Scheme::dark);
        EXPECT_TRUE(rendering.errors.isEmpty()) << page.toStdString() << ": " << rendering.errors.join("\n").toStdString();
        ASSERT_FALSE(rendering.image.isNull()) << page.toStdString();
        EXPECT_GT(rendering.image.width(), 100) << page.toStdString();
        EXPECT_GT(rendering.image.height(), 100) << page.toStdString();
        EXPECT_GT(drawnPixels(rendering.image), 200) << page.toStdString() << " draws nothing beyond its backdrop";
    }
}

} // namespace
} // namespace korvel
