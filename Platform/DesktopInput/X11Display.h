#pragma once
// A connection of its own to the X server the application's windows are on.

#include <X11/Xlib.h>

namespace korvel {

// Opens the display of $DISPLAY when Qt runs on xcb; null otherwise or when that fails. The
// caller closes it with XCloseDisplay.
Display* openXcbDisplay();

} // namespace korvel
