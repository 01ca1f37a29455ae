import QtQuick
import Qt5Compat.GraphicalEffects
import Korvel.Rendering.Design.Glyphs
import Korvel.Rendering.Design.Tokens

// A hovered glyph's two glows, made by DockGlyphHoverGlow's loader, whose `glowSource`,
// `accent` and `secondaryAccent` they draw. It loads this file by address, and only where
// shader effects are drawn: the effects' module brings a shader compiler that costs 8 MB.
Item {
    id: glows
    readonly property Item host: parent
    Glow {
        anchors.fill: parent
        source: glows.host.glowSource
        radius: 7
        samples: 15
        spread: 0
        color: Tokens.withOpacity(glows.host.secondaryAccent, 0.22)
        transparentBorder: true
    }
    Glow {
        anchors.fill: parent
        source: glows.host.glowSource
        radius: 3
        samples: 7
        spread: 0
        color: Tokens.withOpacity(glows.host.accent, 0.5)
        transparentBorder: true
    }
}
