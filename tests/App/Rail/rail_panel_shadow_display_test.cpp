#include "App/Rail/KorvelPanel.h"
#include "Platform/DisplayServer/X11DisplayServer.h"

#include "tests/Platform/DisplayServer/ScriptedWindowManager.h"
#include "tests/Platform/DisplayServer/X11Inspection.h"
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
constexpr char kHalfResetDesktopVariable[] = "KORVEL_HALF_RESET_TEST_DESKTOP";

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

// The body: a window manager applies the shrink of the rail's reset and never the size back,
// as one replacing another may; the rail ends at its size and place all the same.
void keepTheRailsSizeThroughAHalfReset()
{
    const auto server = X11DisplayServer::open();
    ASSERT_TRUE(server);
    const QRect frame(1920 - 548, 180, 548, 720);
    struct Case {
        const char* name;
        // The window manager drops every resize after the shrink and another takes its place;
        // otherwise it drops only the size back and applies the later ones.
        bool replacedBetween;
    };
    for (const Case& sequence : {Case{"the size back dropped once", false},
                                 Case{"replaced between the shrink and the size back", true}}) {
        SCOPED_TRACE(sequence.name);
        int resizes = 0;
        auto manager = test::ScriptedWindowManager::replaceRunning([&](const QSize&) {
            ++resizes;
            return resizes == 1 || (resizes > 2 && !sequence.replacedBetween);
        });
        ASSERT_TRUE(manager);
        KorvelPanel panel(*server);
        panel.setGeometry(frame);
        panel.orderFront();
        ASSERT_TRUE(test::pumpUntil([&] { return resizes >= 2; })) << "the shrink applied and the size back dropped";
        if (sequence.replacedBetween) {
            manager = test::ScriptedWindowManager::replaceRunning([](const QSize&) { return true; });
            ASSERT_TRUE(manager);
        }
        EXPECT_TRUE(test::pumpUntil(
            [&] { return panel.isExposed() && panel.height() == frame.height() && test::frameOnScreen(panel) == frame; }))
            << "height " << panel.height() << ", on screen " << test::frameOnScreen(panel).height();
    }
}

TEST(KorvelPanelShadow, TheRailEndsAtItsSizeWhenAWindowManagerDropsTheSizeBack)
{
    test::testOnPrivateDesktop(kHalfResetDesktopVariable, keepTheRailsSizeThroughAHalfReset, {});
}

// Runs in a child on a private X server with openbox and xcompmgr drawing its shadows.
TEST(KorvelPanelShadow, TheTransparentPartDarkensNothingBehindIt)
{
    test::testOnPrivateDesktop(kShadowDesktopVariable, showTheEmptyRailOverTheDesktop, {QStringLiteral("xcompmgr")},
                               {QStringLiteral("xcompmgr"), QStringLiteral("-c")});
}

} // namespace
} // namespace korvel
