#include "App/Rail/KorvelPanel.h"
#include "Platform/DisplayServer/X11DisplayServer.h"

#include "tests/support/PrivateDesktop.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QQuickWindow>
#include <QScreen>
#include <QWindow>

#include <functional>

namespace korvel {
namespace {

// Set in the child that runs on the private desktop.
constexpr char kShadowDesktopVariable[] = "KORVEL_SHADOW_TEST_DESKTOP";

// The body, under a compositor that draws shadows: the rail's window is transparent where it
// draws nothing, so the desktop behind it shows as it is, neither darkened nor tinted, in its
// first frame and in the new frame a restarted window manager puts it in.
void showTheEmptyRailOverTheDesktop()
{
    const auto server = X11DisplayServer::open();
    ASSERT_TRUE(server);
    KorvelPanel panel(*server);
    // What became of the window on screen: the times it left it (a new frame takes it off
    // first), and whether it drew a frame since it last left or changed its size (the rail
    // resizes itself then; a window manager's changes and the rail's own may also reach Qt as
    // no change at all).
    struct OnScreen : QObject {
        int unmaps = 0;
        bool drawn = false;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            const auto* window = static_cast<QWindow*>(watched);
            const bool leftScreen = event->type() == QEvent::Expose && !window->isExposed();
            if (leftScreen)
                ++unmaps;
            if (leftScreen || event->type() == QEvent::Resize)
                drawn = false;
            return false;
        }
    } onScreen;
    panel.installEventFilter(&onScreen);
    QObject::connect(&panel, &QQuickWindow::frameSwapped, &onScreen, [&onScreen] { onScreen.drawn = true; });
    panel.setGeometry(1920 - 548, 180, 548, 720);
    panel.orderFront();
    ASSERT_TRUE(test::pumpUntil([&] { return panel.isExposed(); }, 30000));

    // A small window of its own colour in the corner, away from the points read: once the
    // screen shows its new colour, the compositor has painted what was asked of it before.
    QQuickWindow sentinel;
    sentinel.setFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    sentinel.setGeometry(0, 0, 16, 16);
    int turn = 0;
    const auto compositorRoundTrip = [&] {
        const QColor colour = QList<QColor>{Qt::red, Qt::green, Qt::blue}.at(turn++ % 3);
        sentinel.setColor(colour);
        sentinel.show();
        sentinel.update();
        return test::pumpUntil(
            [&] { return QColor(QGuiApplication::primaryScreen()->grabWindow(0, 8, 8, 1, 1).toImage().pixel(0, 0)) == colour; },
            10000);
    };
    const auto expectTheDesktopBehind = [&] {
        EXPECT_TRUE(test::pumpUntil([&] { return panel.isExposed() && panel.height() == 720 && onScreen.drawn; }, 30000))
            << "the window took its size again on screen and drew a frame";
        ASSERT_TRUE(compositorRoundTrip()) << "the compositor painted the corner window";
        const QImage desktop = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        const QRgb away = desktop.pixel(400, 540);
        for (const QPoint inside : {QPoint(1920 - 274, 540), QPoint(1920 - 540, 190), QPoint(1920 - 10, 890)})
            EXPECT_EQ(QColor(desktop.pixel(inside)), QColor(away)) << "at " << inside.x() << "," << inside.y();
    };
    {
        SCOPED_TRACE("first frame");
        expectTheDesktopBehind();
    }
    const auto expectANewFrame = [&](const std::function<void()>& windowManagerChange) {
        onScreen.unmaps = 0;
        windowManagerChange();
        ASSERT_TRUE(test::pumpUntil([&] { return onScreen.unmaps > 0 && panel.isExposed(); }, 30000))
            << "the window manager framed the window again";
        expectTheDesktopBehind();
    };
    {
        SCOPED_TRACE("framed anew by a restarted window manager");
        expectANewFrame([] { ASSERT_EQ(QProcess::execute(QStringLiteral("openbox"), {QStringLiteral("--restart")}), 0); });
    }
    {
        // The new one takes the window over while the old one lets it go.
        SCOPED_TRACE("framed by a window manager that replaced the running one");
        expectANewFrame([] { ASSERT_TRUE(QProcess::startDetached(QStringLiteral("openbox"), {QStringLiteral("--replace")})); });
    }
    panel.removeEventFilter(&onScreen);
}

// Runs in a child on a private X server with openbox and xcompmgr drawing its shadows.
TEST(KorvelPanelShadow, TheTransparentPartDarkensNothingBehindIt)
{
    test::testOnPrivateDesktop(kShadowDesktopVariable, showTheEmptyRailOverTheDesktop, {QStringLiteral("xcompmgr")},
                               {QStringLiteral("xcompmgr"), QStringLiteral("-c")});
}

} // namespace
} // namespace korvel
