#pragma once
// Catches the X errors of one display's requests while it lives, instead of Xlib's default
// handler, which ends the process. The previous handler comes back afterwards.

#include <X11/Xlib.h>

namespace korvel {

class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Waits for the server to answer every request so far; the first error code or Success.
    int sync();

private:
    Display* m_display;
    XErrorHandler m_previous;
};

} // namespace korvel
