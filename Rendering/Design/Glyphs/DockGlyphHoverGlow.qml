import QtQuick
import Korvel.Rendering.Design.Glyphs
import Korvel.Rendering.Design.Tokens

// A soft two-layer glow around `source` while hovered, fading in and out; the glow draws
// outside the item and leaves its size alone. Place it where the source is, over it. The
// software scene graph draws no shader effects: there a round halo of the accents stands in.
Item {
    id: root
    required property Item source
    property color accent: Korvlet.accent
    property color secondaryAccent: accent
    property bool isHovered: false

    MotionValue { id: strength; target: root.isHovered ? 1 : 0 }
    // The glows' shaders are generated and compiled on the first hover rather than for every
    // glyph at start. The effect draws the source again over the glyph, so it fades as a
    // whole and is not drawn at all at rest: a resting glyph is drawn once.
    property bool hasGlowed: false
    onIsHoveredChanged: if (isHovered) hasGlowed = true
    Component.onCompleted: if (isHovered) hasGlowed = true

    Loader {
        anchors.fill: parent
        active: root.hasGlowed
        opacity: strength.value
        readonly property Item glowSource: root.source
        readonly property color accent: root.accent
        readonly property color secondaryAccent: root.secondaryAccent
        // Nothing until the window tells which scene graph draws it.
        source: GraphicsInfo.api === GraphicsInfo.Unknown ? ""
              : GraphicsInfo.api === GraphicsInfo.Software ? Qt.resolvedUrl("DockGlyphHalo.qml")
              : Qt.resolvedUrl("DockGlyphGlows.qml")
    }
    enabled: false
    Accessible.ignored: true
}
