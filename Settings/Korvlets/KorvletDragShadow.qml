import QtQuick
import Korvel.Rendering.Design
import Qt5Compat.GraphicalEffects

// The shadow under a dragged row, filling the loader that makes it. KorvletSettingsList loads
// this file by address, and only where shader effects are drawn: the effects' module brings a
// shader compiler that costs 8 MB once loaded.
RectangularGlow {
    anchors.fill: parent
    glowRadius: 12
    spread: 0
    cornerRadius: 10 + glowRadius
    color: Tokens.dragShadow
}
