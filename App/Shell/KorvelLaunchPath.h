#pragma once

#include <QString>

namespace korvel {

// What autostart and a relaunch start: inside the per-user release layout the stable
// launcher, since the running program's own path names a release a later update removes.
QString korvelLaunchPath();

} // namespace korvel
