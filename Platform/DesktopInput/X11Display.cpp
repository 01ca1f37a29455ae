/*
 * Checks Qt's platform first, because a Wayland session may set $DISPLAY too.
 */
#include "Platform/DesktopInput/X11Display.h"

#include <QGuiApplication>

namespace korvel {

Display* openXcbDisplay()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    return XOpenDisplay(nullptr);
}

} // namespace korvel
