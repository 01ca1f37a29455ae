import QtQuick
import Korvel.Rendering.Design
import QtQuick.Shapes as Shapes
import Qt5Compat.GraphicalEffects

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
        sourceComponent: GraphicsInfo.api === GraphicsInfo.Software ? halo : glows
    }
    Component {
        id: glows
        Item {
            Glow {
                anchors.fill: parent
                source: root.source
                radius: 7
                samples: 15
                spread: 0
                color: Tokens.withOpacity(root.secondaryAccent, 0.22)
                transparentBorder: true
            }
            Glow {
                anchors.fill: parent
                source: root.source
                radius: 3
                samples: 7
                spread: 0
                color: Tokens.withOpacity(root.accent, 0.5)
                transparentBorder: true
            }
        }
    }
    Component {
        id: halo
        WindowShapeLoader {
            sourceComponent: Shapes.Shape {
                id: haloShape
                readonly property real reach: Math.max(width, height) / 2 + 7
                Shapes.ShapePath {
                    strokeWidth: -1
                    fillGradient: Shapes.RadialGradient {
                        centerX: haloShape.width / 2; centerY: haloShape.height / 2
                        focalX: centerX; focalY: centerY
                        centerRadius: haloShape.reach; focalRadius: 0
                        GradientStop { position: 0; color: Tokens.withOpacity(root.accent, 0.3) }
                        GradientStop { position: 0.55; color: Tokens.withOpacity(root.secondaryAccent, 0.16) }
                        GradientStop { position: 1; color: "transparent" }
                    }
                    PathAngleArc {
                        centerX: haloShape.width / 2; centerY: haloShape.height / 2
                        radiusX: haloShape.reach; radiusY: haloShape.reach
                        startAngle: 0; sweepAngle: 360
                    }
                }
            }
        }
    }
    enabled: false
    Accessible.ignored: true
}
