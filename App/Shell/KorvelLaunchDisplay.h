#pragma once
// Whether a start has a display to open, judged before Qt opens one: without it, Qt ends the
// process with an abort of its own.

#include <QProcessEnvironment>
#include <QStringList>

namespace korvel {

// Whether Qt finds a display for a start with `arguments` (the program's name first) in
// `environment`. Of the platforms the command line's -platform or QT_QPA_PLATFORM names
// ("wayland;xcb" lists them), one is enough: xcb with an X display (DISPLAY or -display),
// Wayland with a compositor's socket, any other (offscreen, vnc…) as it needs none. With none
// named, an X or a Wayland display.
bool hasDisplayToOpen(const QStringList& arguments, const QProcessEnvironment& environment);

} // namespace korvel
