#include "Platform/WindowBlur/KWinBackgroundBlur.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWindow>

namespace korvel {
namespace {

TEST(KWinBackgroundBlur, WritesAndRemovesTheBlurRegionOnX11)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (runs under scripts/with-test-services.sh with QT_QPA_PLATFORM=xcb)";
    QWindow window;
    window.resize(100, 200);
    window.create();
    KWinBackgroundBlur blur;
    blur.setBlurRegion(&window, QRegion(10, 20, 30, 40) + QRegion(50, 60, 5, 6));
    EXPECT_EQ(KWinBackgroundBlur::blurRegionProperty(&window), (QList<quint32>{10, 20, 30, 40, 50, 60, 5, 6}));
    blur.setBlurRegion(&window, QRegion());
    EXPECT_TRUE(KWinBackgroundBlur::blurRegionProperty(&window).isEmpty());
}

} // namespace
} // namespace korvel
