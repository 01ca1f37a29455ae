#pragma once
// Views take their colours and alphas from the design layer's tokens: no QML file of the
// application outside Rendering/Design/ writes a colour, or picks an alpha or shade, of its own.

#include "tests/Layering/LayeringRules.h"

#include <string>
#include <vector>

namespace korvel::layering {

// Every colour written into a .qml file of the application's folders under `root`, outside
// the design layer: a call of Qt.rgba, Qt.hsla or Qt.hsva, or a "#rgb", "#rrggbb",
// "#aarrggbb", "#rrrgggbbb" or "#rrrrggggbbbb" string; and every alpha or shade picked by a
// number other than 0 and 1: in the alpha of withOpacity, withAlpha or Qt.alpha, the factor of
// Qt.lighter or Qt.darker (left out, it has one of its own), the amount of Tokens.mix, the
// level of Tokens.grey, assigned to a colour's a, hslAlpha or hsvAlpha, or an item's opacity
// bound or set. Comments are skipped; a string is no comment. At most one a line, in file and
// line order.
std::vector<Violation> findInlineColours(const std::string& root);

} // namespace korvel::layering
