/*
 * Checks global shortcuts and pasting against an X server that each test starts for itself.
 * PrivateDisplay runs Xvfb, points DISPLAY at it and keeps a client connection that plays another
 * application: it sends synthetic keys and competes for key grabs. It has to be started before the
 * hot key and window backends are built. The shortcut tests count invocations while the event loop
 * is pumped; the paste test follows a text from one helper process into the field of another.
 */
#include "Core/UserDefaults.h"
#include "Modules/Clipboard/ClipboardPasteController.h"
#include "TestDoubles/FakeClipboard.h"
#include "Platform/DesktopInput/X11DesktopWindows.h"
#include "Platform/DesktopInput/X11GlobalHotKeys.h"
#include "Settings/HotKeys/ClipboardShortcutController.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

#include <array>

#include <QProcess>
#include <QStandardPaths>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "tests/Platform/X11WindowManagerReady.h"

#include <unistd.h>

namespace korvel {
namespace {

// An X server of the test's own, optionally with a window manager, so key grabs and
// synthetic keys never meet other tests' windows. The backends open $DISPLAY.
class PrivateDisplay {
public:
    // The connection closes first, because Xlib ends the whole process when a server disappears
    // under an open connection. The window manager goes before its server, and a process that was
    // never started is passed over.
    ~PrivateDisplay()
    {
        if (m_client)
            XCloseDisplay(m_client);
        for (QProcess* process : {&m_windowManager, &m_server}) {
            process->kill();
            process->waitForFinished(2000);
        }
    }

    // Empty when it started; else why not.
    QString start(bool withWindowManager)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            return QStringLiteral("needs Xvfb");
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                QStringLiteral("-screen"), QStringLiteral("0"),
                                                QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                                                QStringLiteral("tcp")});
        // With -displayfd 1 Xvfb picks a free display number and writes it to its standard output
        // once it accepts connections, so the line gives both the name and the moment: "99"
        // becomes ":99".
        if (!test::pumpUntil([this] { return m_server.canReadLine(); }, 10000))
            return QStringLiteral("Xvfb did not start");
        const QByteArray name = ':' + m_server.readLine().trimmed();
        // Processes started from here on, openbox and the paste helpers among them, inherit this
        // display.
        qputenv("DISPLAY", name);
        m_client = XOpenDisplay(name.constData());
        if (!m_client)
            return QStringLiteral("cannot open the test's display");
        if (withWindowManager) {
            if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
                return QStringLiteral("needs openbox");
            m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
            if (!test::awaitWindowManagerActivatingNewWindows(m_client))
                return QStringLiteral("openbox did not start");
        }
        return {};
    }

    // A client of the display: another application's connection.
    Display* client() const { return m_client; }

    // Sends one press or release through XTest, which the server handles like real keyboard input,
    // so key grabs take effect on it. The flush sends it at once instead of leaving it in Xlib's
    // buffer.
    void key(KeySym keysym, bool down)
    {
        XTestFakeKeyEvent(m_client, XKeysymToKeycode(m_client, keysym), down, CurrentTime);
        XFlush(m_client);
    }
    // Presses in the order given and releases in reverse: Control, Alt, V go down, then V, Alt,
    // Control come up.
    void tap(std::initializer_list<KeySym> keys)
    {
        for (KeySym k : keys)
            key(k, true);
        for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
            key(*it, false);
    }

    // Whether another client could grab the combination now (it holds no grab afterwards).
    bool canGrab(KeySym keysym, unsigned int modifiers)
    {
        // Static because an Xlib error handler is a plain function pointer, so the lambda can
        // capture nothing.
        static bool refused = false;
        refused = false;
        // Errors of earlier requests come in under the old handler and are not mistaken for a
        // refusal.
        XSync(m_client, False);
        const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) {
            refused = true;
            return 0;
        });
        const KeyCode code = XKeysymToKeycode(m_client, keysym);
        const Window root = DefaultRootWindow(m_client);
        XGrabKey(m_client, code, modifiers, root, False, GrabModeAsync, GrabModeAsync);
        // XGrabKey returns before the server has judged it, and a conflict comes back as an error
        // later; the sync waits for that.
        XSync(m_client, False);
        XUngrabKey(m_client, code, modifiers, root);
        // Makes sure the trial grab is gone before returning, or the next grab on another
        // connection could be refused because of it.
        XSync(m_client, False);
        XSetErrorHandler(previous);
        return !refused;
    }

private:
    QProcess m_server;
    QProcess m_windowManager;
    Display* m_client = nullptr;
};

// A macro so that the skip expands in the test's own body and not in a helper the test would carry
// on after. The do/while makes it a single statement.
#define START_DISPLAY(display, withWindowManager)                                                                  \
    do {                                                                                                           \
        const QString why = (display).start(withWindowManager);                                                    \
        if (!why.isEmpty())                                                                                        \
            KORVEL_SKIP_WITHOUT_SERVICE(why.toStdString());                                                            \
    } while (false)

TEST(X11GlobalHotKeys, GrabsConflictsRepeatAndLockKeys)
{
    PrivateDisplay display;
    START_DISPLAY(display, false);
    Display* other = display.client();
    const Window root = DefaultRootWindow(other);
    const KeyCode v = XKeysymToKeycode(other, XK_v);

    // Declared after the display, so it is destroyed while the server still runs.
    X11GlobalHotKeys hotKeys;
    MemoryUserDefaults defaults;
    ClipboardShortcutController clipboard(defaults, KorvelShortcutPurpose::clipboard, hotKeys);
    int invoked = 0;
    clipboard.setOnInvoke([&] { ++invoked; });
    // A combination of its own on the same connection: once its press is in, every key event
    // the server sent before it has been handled.
    constexpr int kMarker = 1000;
    int markers = 0;
    ASSERT_EQ(hotKeys.grab(kMarker, XK_m, HotKeyModifier::control | HotKeyModifier::alt,
                           [&](bool pressed) { markers += pressed ? 1 : 0; }),
              HotKeyGrab::grabbed);
    // Sends the marker and waits for it. Used before checking that something did not happen, since
    // a count that has not moved could otherwise mean an event still on its way. The assertion
    // leaves only the lambda: a failed wait is recorded and the test goes on.
    const auto handled = [&] {
        const int expected = markers + 1;
        display.tap({XK_Control_L, XK_Alt_L, XK_m});
        ASSERT_TRUE(test::pumpUntil([&] { return markers == expected; }));
    };

    // Another client takes Ctrl+Alt+V, the clipboard shortcut when the defaults hold nothing,
    // before the controller asks. The sync matters because the two connections are served
    // independently: without it the controller's grab could arrive first.
    XGrabKey(other, v, ControlMask | Mod1Mask, root, False, GrabModeAsync, GrabModeAsync);
    XSync(other, False);
    clipboard.registerShortcut();
    EXPECT_EQ(clipboard.errorMessage(), QStringLiteral("That shortcut is already in use. Choose another combination."));
    XUngrabKey(other, v, ControlMask | Mod1Mask, root);
    XSync(other, False);
    clipboard.registerShortcut();
    EXPECT_TRUE(clipboard.errorMessage().isEmpty());
    EXPECT_FALSE(display.canGrab(XK_v, ControlMask | Mod1Mask));

    // Held past the server's auto-repeat delay: one press.
    display.key(XK_Control_L, true);
    display.key(XK_Alt_L, true);
    display.key(XK_v, true);
    test::pumpFor(1200); // the hold itself: longer than the server's auto-repeat delay
    display.key(XK_v, false);
    display.key(XK_Alt_L, false);
    display.key(XK_Control_L, false);
    EXPECT_TRUE(test::pumpUntil([&] { return invoked == 1; }));
    // The wait above stops at the first invocation; the marker brings in any repeats still queued,
    // so that the second check can see them.
    handled();
    EXPECT_EQ(invoked, 1);
    display.tap({XK_Control_L, XK_Alt_L, XK_v});
    EXPECT_TRUE(test::pumpUntil([&] { return invoked == 2; }));

    // A key grab matches the exact modifier state, lock keys included, so a grab of Ctrl+Alt alone
    // would miss this press. The second tap of Num Lock turns it off again for the steps below.
    display.tap({XK_Num_Lock});
    display.tap({XK_Control_L, XK_Alt_L, XK_v});
    EXPECT_TRUE(test::pumpUntil([&] { return invoked == 3; })) << "fires with Num Lock on";
    display.tap({XK_Num_Lock});

    clipboard.beginRecording();
    EXPECT_TRUE(display.canGrab(XK_v, ControlMask | Mod1Mask)) << "recording releases the grab";
    display.tap({XK_Control_L, XK_Alt_L, XK_v});
    // Without the marker, a count still at 3 would prove nothing about a press not yet delivered.
    handled();
    EXPECT_EQ(invoked, 3);
    clipboard.cancelRecording();
    EXPECT_FALSE(display.canGrab(XK_v, ControlMask | Mod1Mask));

    // Made inactive before it registers, so registering must leave Ctrl+Alt+B free for the other
    // client.
    ClipboardShortcutController mark(defaults, KorvelShortcutPurpose::markMoment, hotKeys);
    mark.setActive(false);
    mark.registerShortcut();
    EXPECT_TRUE(display.canGrab(XK_b, ControlMask | Mod1Mask)) << "an inactive key holds no grab";
}

// xdotool's `key ctrl+alt+v`, like many a hand, lets go of the modifiers before the key: its
// release comes without them. The key is still up again, so the next press opens the panel.
TEST(X11GlobalHotKeys, EachPressFiresWhicheverKeyIsLetGoFirst)
{
    PrivateDisplay display;
    START_DISPLAY(display, false);
    X11GlobalHotKeys hotKeys;
    MemoryUserDefaults defaults;
    ClipboardShortcutController clipboard(defaults, KorvelShortcutPurpose::clipboard, hotKeys);
    int invoked = 0;
    clipboard.setOnInvoke([&] { ++invoked; });
    clipboard.registerShortcut();
    ASSERT_TRUE(clipboard.errorMessage().isEmpty());

    // The cases share one controller on purpose: a key still taken for held after one release
    // order shows as a missing invocation in the next.
    const struct {
        const char* name;
        std::array<KeySym, 3> released;
    } orders[] = {
        {"modifiers first", {XK_Control_L, XK_Alt_L, XK_v}},
        {"the key between them", {XK_Alt_L, XK_v, XK_Control_L}},
        {"the key first", {XK_v, XK_Alt_L, XK_Control_L}},
        {"modifiers first again", {XK_Alt_L, XK_Control_L, XK_v}},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        // Taken from the current count, so a press missed in one case does not fail the cases
        // after it.
        const int expected = invoked + 1;
        for (KeySym key : {XK_Control_L, XK_Alt_L, XK_v})
            display.key(key, true);
        for (KeySym key : order.released)
            display.key(key, false);
        EXPECT_TRUE(test::pumpUntil([&] { return invoked == expected; })) << "invoked " << invoked << " times";
    }
}

TEST(X11DesktopWindows, PasteReachesTheFieldOfTheWindowActiveBefore)
{
    PrivateDisplay display;
    START_DISPLAY(display, true);
    // Read after the display has started, so the helpers get its DISPLAY. The xcb platform makes
    // them X clients whatever platform the test itself runs on.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Declared after the display, so both helpers are ended before their server.
    QProcess field, owner;
    for (QProcess* process : {&field, &owner})
        process->setProcessEnvironment(environment);
    field.start(QStringLiteral(KORVEL_PASTE_TARGET), {QStringLiteral("field")});

    X11DesktopWindows windows;
    // The field has to be active before the controller is built, because the controller is asked
    // for the last external application straight after, with no events pumped between.
    ASSERT_TRUE(test::pumpUntil([&] {
        const auto active = windows.activeWindow();
        return active && active->pid == field.processId();
    }, 30000)) << "the text field's window becomes active";
    // Started second and without a window, so the field stays active. Its first line of output
    // says that the text has been put on the clipboard.
    owner.start(QStringLiteral(KORVEL_PASTE_TARGET), {QStringLiteral("clipboard"), QStringLiteral("from history")});
    ASSERT_TRUE(test::pumpUntil([&] { return owner.canReadLine(); }, 30000));

    FakeClipboard clipboard; // the change count is the unit tests' business
    // Gets this process's pid, the one the window below carries, so that window counts as Korvel's
    // own. The text pasted comes from the owner process through the X server, not from the fake
    // clipboard.
    ClipboardPasteController controller(windows, clipboard, getpid(), [] { return true; }, SystemClock::shared(),
                                        QtScheduler::shared());
    ASSERT_TRUE(controller.lastExternalApplication());
    const DesktopWindow destination = *controller.lastExternalApplication();
    EXPECT_EQ(destination.pid, field.processId());

    // A window of Korvel's takes focus.
    Display* client = display.client();
    const Window ours = XCreateSimpleWindow(client, DefaultRootWindow(client), 0, 0, 200, 200, 0, 0, 0);
    // A long, because Xlib reads property data of format 32 as an array of longs, even where a
    // long has 64 bits.
    const long pid = getpid();
    XChangeProperty(client, ours, XInternAtom(client, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XMapWindow(client, ours);
    XFlush(client);
    // Activation is asked for again on each round, since the window manager may not have taken
    // charge of the new window at the first request.
    ASSERT_TRUE(test::pumpUntil([&] {
        windows.activate(ours);
        const auto active = windows.activeWindow();
        return active && active->id == ours;
    }, 30000));
    EXPECT_EQ(controller.lastExternalApplication()->id, destination.id) << "Korvel's own window is not remembered";

    std::optional<ClipboardPasteOutcome> outcome;
    controller.paste(destination, clipboard.changeCount(), {}, {}, [&](ClipboardPasteOutcome o) { outcome = o; });
    ASSERT_TRUE(test::pumpUntil([&] { return outcome.has_value(); }));
    EXPECT_TRUE(outcome->pasted());
    QByteArray typed;
    EXPECT_TRUE(test::pumpUntil([&] {
        // Output is gathered across reads, because one read may end in the middle of a line.
        typed += field.readAllStandardOutput();
        return typed.contains("from history");
    }, 30000)) << typed.toStdString();
}

} // namespace
} // namespace korvel
