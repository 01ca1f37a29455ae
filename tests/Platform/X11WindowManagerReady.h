#pragma once
// Waiting for a window manager on a private X server to be ready for the test's windows. Include
// it with the X headers, after Qt's: Xlib's macros clash with Qt's names.

#include "tests/Platform/X11RootProperty.h"

#include <QElapsedTimer>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace korvel::test {

// The window the root window's _NET_ACTIVE_WINDOW names; None when it names none.
inline Window rootActiveWindow(Display* display)
{
    return Window(readRootProperty(display, XInternAtom(display, "_NET_ACTIVE_WINDOW", False), 1, XA_WINDOW).first);
}

// Waits until the window manager has started and makes a newly mapped window active. It names
// itself on the root window while it is still starting, and a window mapped then is managed
// without ever being made active. Maps one small window after another until one is made active,
// then destroys it; false when none is within `timeoutMs`.
inline bool awaitWindowManagerActivatingNewWindows(Display* display, int timeoutMs = 60000)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (rootPropertyItems(display, check, 1) == 0) {
            QThread::msleep(10);
            continue;
        }
        const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
        XMapWindow(display, probe);
        XSync(display, False);
        bool active = false;
        QElapsedTimer wait;
        wait.start();
        while (!(active = rootActiveWindow(display) == probe) && wait.elapsed() < 1000)
            QThread::msleep(10);
        XDestroyWindow(display, probe);
        XSync(display, False);
        if (active)
            return true;
    }
    return false;
}

} // namespace korvel::test
