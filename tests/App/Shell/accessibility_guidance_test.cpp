#include "App/Shell/KorvelAccessibilityGuidance.h"

#include <gtest/gtest.h>

using namespace korvel;

// The settings window's frame from X11 lands where Qt places the helper beside it.
TEST(KorvelAccessibilityGuidance, FramesInDevicePixelsBecomeDeviceIndependent)
{
    struct Case {
        QRect devicePixels;
        double ratio;
        QRectF expected;
    };
    const Case cases[] = {
        {QRect(100, 50, 800, 600), 1, QRectF(100, 50, 800, 600)},
        {QRect(200, 100, 1600, 1200), 2, QRectF(100, 50, 800, 600)},
        {QRect(3840, 0, 1500, 900), 1.5, QRectF(2560, 0, 1000, 600)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(deviceIndependentFrame(c.devicePixels, c.ratio), c.expected) << c.ratio;
}
