#pragma once
// A property of the X server's root window, for tests on a private X server. Include it with
// the X headers, after Qt's: Xlib's macros clash with Qt's names.

#include <X11/Xlib.h>

namespace korvel::test {

// How many items of `type` (AnyPropertyType: any) the root window's `property` holds, reading at
// most `length` of them; 0 when it is not set.
inline unsigned long rootPropertyItems(Display* display, Atom property, long length, Atom type = AnyPropertyType)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), property, 0, length, False, type, &actualType, &format,
                       &count, &after, &data);
    if (data)
        XFree(data);
    return count;
}

} // namespace korvel::test
