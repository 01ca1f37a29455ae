/*
 * Predicts from the arguments and the environment alone whether Qt will find a display. The
 * platform list is taken from the command line or else the environment, reduced to bare names, and
 * accepted as soon as one name has what it needs. Without names, the usual display settings
 * decide.
 */
#include "App/Shell/KorvelLaunchDisplay.h"

#include "App/Shell/KorvelLaunchRequest.h"

#include <QFileInfo>

#include <algorithm>

namespace korvel {

namespace {

// A variable set to an empty string counts as unset.
bool isSet(const QProcessEnvironment& environment, const char* variable)
{
    return !environment.value(QLatin1String(variable)).isEmpty();
}

bool hasXDisplay(const QStringList& arguments, const QProcessEnvironment& environment)
{
    return isSet(environment, "DISPLAY") || qtOptionValue(arguments, QLatin1String("display")).has_value();
}

// As the Wayland client library finds the compositor: a socket handed over, the one
// WAYLAND_DISPLAY names, else "wayland-0" in the runtime folder.
bool hasWaylandDisplay(const QProcessEnvironment& environment)
{
    if (isSet(environment, "WAYLAND_SOCKET") || isSet(environment, "WAYLAND_DISPLAY"))
        return true;
    // Checks only that the socket file exists; no connection is tried.
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/wayland-0"));
}

} // namespace

bool hasDisplayToOpen(const QStringList& arguments, const QProcessEnvironment& environment)
{
    // A -platform option replaces the variable entirely; the two lists are not merged.
    const QString named =
        qtOptionValue(arguments, QLatin1String("platform")).value_or(environment.value(QStringLiteral("QT_QPA_PLATFORM")));
    QStringList platforms;
    // "wayland; xcb:opt" becomes "wayland" and "xcb", while a lone ";" leaves the list empty and
    // counts as no platform named.
    for (const QString& entry : named.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // A platform's own options follow its name after a colon ("offscreen:fontengine=…").
        const QString platform = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        if (!platform.isEmpty())
            platforms << platform;
    }
    // Here the runtime folder is not searched: only DISPLAY, -display or WAYLAND_DISPLAY counts.
    if (platforms.isEmpty())
        return hasXDisplay(arguments, environment) || isSet(environment, "WAYLAND_DISPLAY");
    return std::any_of(platforms.begin(), platforms.end(), [&](const QString& platform) {
        if (platform == QLatin1String("xcb"))
            return hasXDisplay(arguments, environment);
        // The prefix also covers variants such as "wayland-egl".
        if (platform.startsWith(QLatin1String("wayland")))
            return hasWaylandDisplay(environment);
        return true;
    });
}

} // namespace korvel
