#pragma once
// A property of the X server's root window, for tests on a private X server. Include it with
// the X headers, after Qt's: Xlib's macros clash with Qt's names.

#include <X11/Xlib.h>

namespace korvel::test {

// What the root window's `property` holds: how many items of `type` (AnyPropertyType: any),
// reading at most `length` of them, and the first of them when they are 32-bit values (windows,
// atoms, cardinals).
struct RootProperty {
    unsigned long count = 0; // 0 when it is not set
    unsigned long first = 0;
};
inline RootProperty readRootProperty(Display* display, Atom property, long length, Atom type = AnyPropertyType)
{
    Atom actualType = None;
    int format = 0;
    RootProperty read;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), property, 0, length, False, type, &actualType, &format,
                       &read.count, &after, &data);
    if (data && read.count > 0 && format == 32)
        read.first = *reinterpret_cast<unsigned long*>(data);
    if (data)
        XFree(data);
    return read;
}

// How many items of `type` the root window's `property` holds, reading at most `length` of them.
inline unsigned long rootPropertyItems(Display* display, Atom property, long length, Atom type = AnyPropertyType)
{
    return readRootProperty(display, property, length, type).count;
}

} // namespace korvel::test
