#pragma once
// Views take their colours from the design layer's tokens: no QML file of the application
// outside Rendering/Design/ writes a colour of its own.

#include "tests/Layering/LayeringRules.h"

#include <string>
#include <vector>

namespace korvel::layering {

// Every colour written into a .qml file of the application's folders under `root`, outside
// the design layer: a call of Qt.rgba, Qt.hsla or Qt.hsva, or a "#rgb", "#rrggbb" or
// "#aarrggbb" string. Comments are skipped. In file and line order.
std::vector<Violation> findInlineColours(const std::string& root);

} // namespace korvel::layering
