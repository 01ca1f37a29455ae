/*
 * Shows real Qt Quick windows on an X server and checks what blurBehindGlassWindow leaves on them:
 * alpha in the format, the colour and the blur region property. The blur object is told whether
 * blur is offered, so both outcomes run on one server. The call comes before show(), and the
 * results are read once the window is exposed.
 */
#include "App/Shell/GlassWindowBlur.h"
#include "tests/support/OfferedBlur.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

namespace korvel {
namespace {

TEST(GlassWindowBlur, TranslucentAndBlurredBehindWhereTheCompositorOffersBlur)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        KORVEL_SKIP_WITHOUT_SERVICE("needs an X server (runs under scripts/with-test-services.sh with QT_QPA_PLATFORM=xcb)");
    const QColor opaque = QColor::fromRgbF(0.035f, 0.03f, 0.029f);
    for (const bool offered : {true, false}) {
        SCOPED_TRACE(offered ? "offered" : "not offered");
        // Declared before the window, so the window is destroyed first and never outlives the blur
        // object.
        test::OfferedBlur blur(offered);
        QQuickWindow window;
        window.setColor(opaque);
        window.resize(300, 200);
        blurBehindGlassWindow(window, blur);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(window.format().hasAlpha(), offered);
        EXPECT_EQ(window.color(), offered ? QColor(Qt::transparent) : opaque);
        // Left, top, width and height: a 300 by 200 window is covered from its corner.
        const QList<quint32> whole{0, 0, 300, 200};
        EXPECT_EQ(KWinBackgroundBlur::blurRegionProperty(&window), offered ? whole : QList<quint32>());

        // The blur follows the window's size.
        window.resize(320, 240);
        const QList<quint32> resized{0, 0, 320, 240};
        EXPECT_TRUE(test::pumpUntil(
            [&] { return KWinBackgroundBlur::blurRegionProperty(&window) == (offered ? resized : QList<quint32>()); }, 30000));
    }
}

TEST(GlassWindowBlur, LeavesAWindowAlreadyMadeOpaque)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        KORVEL_SKIP_WITHOUT_SERVICE("needs an X server (runs under scripts/with-test-services.sh with QT_QPA_PLATFORM=xcb)");
    test::OfferedBlur blur(true);
    QQuickWindow window;
    window.setColor(Qt::black);
    window.resize(100, 100);
    // Creates the native window now, so its format is settled without alpha before the blur call;
    // the assertion below confirms that precondition.
    window.create();
    ASSERT_FALSE(window.format().hasAlpha());
    blurBehindGlassWindow(window, blur);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.color(), QColor(Qt::black)) << "no translucency it could not show";
    EXPECT_TRUE(KWinBackgroundBlur::blurRegionProperty(&window).isEmpty());
}

} // namespace
} // namespace korvel
