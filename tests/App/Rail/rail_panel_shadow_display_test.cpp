#include "App/Rail/KorvelPanel.h"
#include "Platform/DisplayServer/X11DisplayServer.h"

#include "tests/support/PrivateDesktop.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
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
    panel.setGeometry(1920 - 548, 180, 548, 720);
    panel.orderFront();
    ASSERT_TRUE(test::pumpUntil([&] { return panel.isExposed(); }, 5000));
    const auto expectTheDesktopBehind = [] {
        test::pumpFor(1500);
        const QImage desktop = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        const QRgb away = desktop.pixel(400, 540);
        for (const QPoint inside : {QPoint(1920 - 274, 540), QPoint(1920 - 540, 190), QPoint(1920 - 10, 890)})
            EXPECT_EQ(QColor(desktop.pixel(inside)), QColor(away)) << "at " << inside.x() << "," << inside.y();
    };
    {
        SCOPED_TRACE("first frame");
        expectTheDesktopBehind();
    }
    // Counts the times the window left the screen: a new frame takes it off first.
    struct Unmaps : QObject {
        int count = 0;
        bool eventFilter(QObject* window, QEvent* event) override
        {
            if (event->type() == QEvent::Expose && !static_cast<QWindow*>(window)->isExposed())
                ++count;
            return false;
        }
    } unmaps;
    panel.installEventFilter(&unmaps);
    const auto expectANewFrame = [&](const std::function<void()>& windowManagerChange) {
        unmaps.count = 0;
        windowManagerChange();
        ASSERT_TRUE(test::pumpUntil([&] { return unmaps.count > 0 && panel.isExposed(); }, 10000))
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
    panel.removeEventFilter(&unmaps);
}

// Runs in a child on a private X server with openbox and xcompmgr drawing its shadows.
TEST(KorvelPanelShadow, TheTransparentPartDarkensNothingBehindIt)
{
    test::testOnPrivateDesktop(kShadowDesktopVariable, showTheEmptyRailOverTheDesktop, {QStringLiteral("xcompmgr")},
                               {QStringLiteral("xcompmgr"), QStringLiteral("-c")});
}

} // namespace
} // namespace korvel
