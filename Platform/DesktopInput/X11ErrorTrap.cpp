/*
 * Swaps Xlib's process-wide error handler for one that records the first error of one display and
 * passes on those of others. The record lives in globals, as Xlib gives a handler no user data, so
 * traps must not overlap.
 */
#include "Platform/DesktopInput/X11ErrorTrap.h"

namespace korvel {

namespace {

Display* trappedDisplay = nullptr;
int trappedError = Success;
XErrorHandler outerHandler = nullptr;

int recordError(Display* display, XErrorEvent* event)
{
    if (display != trappedDisplay)
        return outerHandler ? outerHandler(display, event) : 0;
    if (trappedError == Success)
        trappedError = event->error_code;
    return 0;
}

} // namespace

X11ErrorTrap::X11ErrorTrap(Display* display) : m_display(display)
{
    XSync(display, False); // errors of earlier requests are not ours
    trappedDisplay = display;
    trappedError = Success;
    m_previous = XSetErrorHandler(recordError);
    outerHandler = m_previous;
}

X11ErrorTrap::~X11ErrorTrap()
{
    // Errors still on their way must arrive before the previous handler returns.
    XSync(m_display, False);
    XSetErrorHandler(m_previous);
    trappedDisplay = nullptr;
    outerHandler = nullptr;
}

int X11ErrorTrap::sync()
{
    XSync(m_display, False);
    const int error = trappedError;
    trappedError = Success;
    return error;
}

} // namespace korvel
