#include "Platform/DisplayServer/DevicePixelMap.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

bool regionHolds(const QRegion& region, QPointF point)
{
    for (const QRect& rect : region) {
        if (point.x() >= rect.x() && point.x() < rect.x() + rect.width() && point.y() >= rect.y()
            && point.y() < rect.y() + rect.height())
            return true;
    }
    return false;
}

// A rail's panel, 548 × 720, at the right edge of `display`, centred vertically.
QRect panelOn(const QRect& display)
{
    return {display.x() + display.width() - 548, display.y() + display.height() / 2 - 360, 548, 720};
}

// Every display but a strip of 118 at its right edge, as the rails leave the pointer unwatched.
QRegion quietRegionOf(const QList<ScaledScreen>& screens)
{
    QRegion quiet;
    for (const ScaledScreen& screen : screens)
        quiet += screen.geometry;
    for (const ScaledScreen& screen : screens)
        quiet -= QRect(screen.geometry.x() + screen.geometry.width() - 118, screen.geometry.y(), 118,
                       screen.geometry.height());
    return quiet;
}

struct Desktop {
    const char* name;
    QList<ScaledScreen> screens;
    QPoint edgePixel;  // the device pixel at the right edge of the rail's screen, halfway down
    QPointF edgePoint; // its logical point
    QRect rail;        // the rail's display, logical
    QRect panelPixels; // the rail's panel in device pixels
};

const Desktop kDesktops[] = {
    {"factor 1", {{{0, 0, 1920, 1080}, 1}}, {1919, 540}, {1919, 540}, {0, 0, 1920, 1080}, {1372, 180, 548, 720}},
    {"factor 2", {{{0, 0, 1920, 1080}, 2}}, {3839, 1080}, {1919.5, 540}, {0, 0, 1920, 1080}, {2744, 360, 1096, 1440}},
    {"factor 1.5",
     {{{0, 0, 2560, 1440}, 1.5}},
     {3839, 1080},
     {2559 + 1.0 / 3, 720},
     {0, 0, 2560, 1440},
     {3018, 540, 822, 1080}},
    {"two monitors, the right one at 2",
     {{{0, 0, 1920, 1080}, 1}, {{1920, 0, 1920, 1080}, 2}},
     {5759, 1080},
     {3839.5, 540},
     {1920, 0, 1920, 1080},
     {4664, 360, 1096, 1440}},
    {"two monitors, the left one at 2",
     {{{0, 0, 1920, 1080}, 2}, {{3840, 0, 1920, 1080}, 1}},
     {3839, 1080},
     {1919.5, 540},
     {0, 0, 1920, 1080},
     {2744, 360, 1096, 1440}},
    {"two monitors, the left one at 1.5",
     {{{0, 0, 2560, 1440}, 1.5}, {{3840, 0, 1920, 1080}, 1}},
     {5759, 540},
     {5759, 540},
     {3840, 0, 1920, 1080},
     {5212, 180, 548, 720}},
};

TEST(DevicePixelMap, ThePointerAtTheRightEdgeIsOnItsDisplayAndThePanelFillsTheEdge)
{
    for (const Desktop& desktop : kDesktops) {
        SCOPED_TRACE(desktop.name);
        const DevicePixelMap map(desktop.screens);
        const QPointF point = map.toLogical(desktop.edgePixel);
        EXPECT_DOUBLE_EQ(point.x(), desktop.edgePoint.x());
        EXPECT_DOUBLE_EQ(point.y(), desktop.edgePoint.y());
        EXPECT_TRUE(regionHolds(desktop.rail, point)) << "the last pixel is still on the display";
        EXPECT_EQ(map.toDevicePixels(panelOn(desktop.rail)), QRegion(desktop.panelPixels));
    }
}

// A device pixel lies in a region's pixels exactly when its logical point lies in the region:
// the watch's quiet region and the rail's zones agree to the pixel, across screens of any ratio.
TEST(DevicePixelMap, APixelIsInARegionExactlyWhenItsPointIs)
{
    for (const Desktop& desktop : kDesktops) {
        SCOPED_TRACE(desktop.name);
        const DevicePixelMap map(desktop.screens);
        const QRegion quiet = quietRegionOf(desktop.screens);
        const QRegion pixels = map.toDevicePixels(quiet);
        for (const ScaledScreen& screen : desktop.screens) {
            const QRect device = screen.devicePixels();
            // Columns across the strip's border and the screen's edges, rows across its top and bottom.
            const int border = device.x() + device.width() - int(118 * screen.ratio);
            for (const int x0 : {device.x(), border, device.x() + device.width() - 1}) {
                for (int x = x0 - 3; x <= x0 + 3; ++x) {
                    for (const int y : {device.y(), device.y() + 1, device.y() + device.height() / 2,
                                        device.y() + device.height() - 1}) {
                        const QPoint pixel(x, y);
                        EXPECT_EQ(pixels.contains(pixel), regionHolds(quiet, map.toLogical(pixel)))
                            << "pixel " << x << "," << y;
                    }
                }
            }
        }
        EXPECT_TRUE(map.toDevicePixels(QRegion()).isEmpty());
    }
}

TEST(DevicePixelMap, AWindowsRegionTakesThePixelsWhosePointsItHolds)
{
    // A rail's shell in the window: the strip and an open card with a neck, at odd places.
    const QRegion shell = QRegion(476, 231, 72, 257) + QRect(75, 79, 385, 561) + QRect(459, 300, 17, 41);
    for (const double ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(ratio);
        const QRegion pixels = windowDevicePixels(shell, ratio);
        const QRect window(0, 0, int(548 * ratio), int(720 * ratio));
        for (int y = 0; y < window.height(); y += 7) {
            for (int x = 0; x < window.width(); ++x)
                ASSERT_EQ(pixels.contains(QPoint(x, y)), regionHolds(shell, QPointF(x, y) / ratio))
                    << "pixel " << x << "," << y;
        }
        EXPECT_EQ(windowDevicePixels(QRegion(0, 0, 548, 720), ratio), QRegion(window)) << "the whole window";
    }
}

} // namespace
} // namespace korvel
