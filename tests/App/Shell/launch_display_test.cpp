#include "App/Shell/KorvelLaunchDisplay.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace korvel {
namespace {

// Whether a start finds a display, from its command line and environment: a platform named
// for a display server needs that server's display, whichever way it is named.
TEST(KorvelLaunchDisplay, APlatformNamedForADisplayServerNeedsItsDisplay)
{
    QTemporaryDir runtime;
    QTemporaryDir waylandRuntime;
    test::writeFile(waylandRuntime.filePath(QStringLiteral("wayland-0")), {});
    const struct {
        QStringList arguments;
        QStringList environment; // NAME=value
        bool expected;
    } cases[] = {
        {{}, {}, false},
        {{}, {"DISPLAY=:1"}, true},
        {{}, {"WAYLAND_DISPLAY=wayland-1"}, true},
        {{"-display", ":1"}, {}, true},
        // As scripts/run.sh exports it, with no display behind it.
        {{}, {"QT_QPA_PLATFORM=xcb"}, false},
        {{}, {"QT_QPA_PLATFORM=xcb", "DISPLAY=:1"}, true},
        {{"--display", ":1"}, {"QT_QPA_PLATFORM=xcb"}, true},
        {{"-platform", "xcb"}, {}, false},
        {{"-platform=xcb"}, {"DISPLAY=:1"}, true},
        {{"--platform", "xcb"}, {"QT_QPA_PLATFORM=offscreen"}, false}, // the command line's decides
        {{}, {"QT_QPA_PLATFORM=wayland", "DISPLAY=:1"}, false},
        {{}, {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=wayland-1"}, true},
        {{}, {"QT_QPA_PLATFORM=wayland-egl", "WAYLAND_SOCKET=5"}, true},
        {{}, {"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=" + runtime.path()}, false},
        {{}, {"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=" + waylandRuntime.path()}, true},
        {{}, {"QT_QPA_PLATFORM=wayland;xcb"}, false},
        {{}, {"QT_QPA_PLATFORM=wayland;xcb", "DISPLAY=:1"}, true},
        {{}, {"QT_QPA_PLATFORM=xcb:nograb"}, false},
        // Platforms that draw without a display server.
        {{}, {"QT_QPA_PLATFORM=offscreen"}, true},
        {{}, {"QT_QPA_PLATFORM=offscreen:fontengine=freetype"}, true},
        {{"-platform", "vnc"}, {}, true},
        // Another option's value is no platform.
        {{"-title", "-platform", "offscreen"}, {}, false},
    };
    for (const auto& c : cases) {
        QProcessEnvironment environment;
        for (const QString& variable : c.environment)
            environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        EXPECT_EQ(hasDisplayToOpen(QStringList{QStringLiteral("korvel")} + c.arguments, environment), c.expected)
            << c.arguments.join(' ').toStdString() << " with " << c.environment.join(' ').toStdString();
    }
}

} // namespace
} // namespace korvel
