/*
 * Checks that the front window of given processes can be found on an X server, and that opening
 * the system settings reports failure when no program is there to open. The window test starts its
 * own Xvfb, points DISPLAY at it, and creates windows that claim chosen process ids. It searches
 * first without a window manager and then, if openbox is installed, with one. Both tests change
 * environment variables of the whole process and put the earlier values back at the end.
 */
#include "Platform/SystemSettings/SystemSettings.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/Platform/X11RootProperty.h"

namespace korvel {
namespace {

constexpr unsigned long kOwner = 424242;

// A window of another process: `pid` as its _NET_WM_PID, normal or a dock.
Window makeWindow(Display* display, QRect frame, unsigned long pid, bool normal)
{
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), frame.x(), frame.y(),
                                              unsigned(frame.width()), unsigned(frame.height()), 0, 0, 0);
    // Xlib takes properties of format 32 as an array of long, even where long has 64 bits, which
    // is why the pid is an unsigned long and not a 32-bit integer.
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    const Atom type = XInternAtom(display, normal ? "_NET_WM_WINDOW_TYPE_NORMAL" : "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);
    XSizeHints hints{};
    // Marks the position as asked for, so that a window manager is less inclined to place the
    // window itself.
    hints.flags = USPosition | PPosition;
    hints.x = frame.x();
    hints.y = frame.y();
    XSetWMNormalHints(display, window, &hints);
    XMapWindow(display, window);
    // Waits until the server has handled the requests, so the window exists for other connections
    // when this returns.
    XSync(display, False);
    return window;
}

// The window finder on an X server of the test's own, first bare, then under openbox.
TEST(SystemSettingsWindow, FoundByItsProcessWithAndWithoutAWindowManager)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        KORVEL_SKIP_WITHOUT_SERVICE("needs Xvfb");
    const QByteArray previousDisplay = qgetenv("DISPLAY");
    QProcess server;
    // With -displayfd the server picks a free display number and writes it to standard output when
    // it is ready. The line read below is thus both the signal to go on and the name: "5" becomes
    // ":5".
    server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                          QStringLiteral("0"), QStringLiteral("1280x800x24"),
                                          QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(test::pumpUntil([&] { return server.canReadLine(); }, 30000));
    const QByteArray name = ':' + server.readLine().trimmed();
    qputenv("DISPLAY", name);
    Display* display = XOpenDisplay(name.constData());
    ASSERT_NE(display, nullptr);

    EXPECT_EQ(frontWindowFrame({std::int64_t(kOwner)}), std::nullopt);
    // The dock and the other process's window are created later and so lie higher in the stack.
    // The finder must pass over the first by its type and the second by its pid.
    makeWindow(display, QRect(100, 120, 500, 400), kOwner, true);
    makeWindow(display, QRect(700, 0, 300, 40), kOwner, false);
    makeWindow(display, QRect(0, 0, 200, 200), kOwner + 1, true);
    EXPECT_EQ(frontWindowFrame({std::int64_t(kOwner)}), QRect(100, 120, 500, 400)) << "without a window manager";
    EXPECT_EQ(frontWindowFrame({7}), std::nullopt);
    EXPECT_EQ(frontWindowFrame({}), std::nullopt);

    QProcess windowManager;
    if (!QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
        windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        const Atom stacking = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
        // Waits until the window manager has listed the windows that were there before it started.
        ASSERT_TRUE(test::pumpUntil([&] { return test::rootPropertyItems(display, stacking, 16, XA_WINDOW) >= 2; }, 30000));
        makeWindow(display, QRect(300, 200, 400, 300), kOwner, true);
        // Only the size is compared, since a window manager may move the window; 400 by 300 tells
        // it from the older 500 by 400 one.
        ASSERT_TRUE(test::pumpUntil([&] {
            const std::optional<QRect> frame = frontWindowFrame({std::int64_t(kOwner)});
            return frame && frame->size() == QSize(400, 300);
        })) << "the frontmost of the owner's windows, under the window manager";
        windowManager.kill();
        windowManager.waitForFinished(2000);
    }
    // Closed before the server is killed, because Xlib by default ends the process when a
    // connection breaks.
    XCloseDisplay(display);
    server.kill();
    server.waitForFinished(2000);
    qputenv("DISPLAY", previousDisplay);
}

TEST(SystemSettingsOpener, AnswersFalseWhenNoSettingsProgramIsOnPath)
{
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    EXPECT_FALSE(openSystemSettings());
    qputenv("PATH", path);
}

} // namespace
} // namespace korvel
