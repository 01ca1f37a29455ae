import QtQuick
import QtQuick.Shapes as Shapes
import Korvel.Rendering.Design.Glyphs
import Korvel.Rendering.Design.Surfaces
import Korvel.Rendering.Design.Tokens

// A round halo of the accents of DockGlyphHoverGlow's loader, which makes it where no shader
// effects are drawn (the software scene graph), in place of the glows.
WindowShapeLoader {
    id: halo
    readonly property Item host: parent
    sourceComponent: Shapes.Shape {
        id: haloShape
        readonly property real reach: Math.max(width, height) / 2 + 7
        Shapes.ShapePath {
            strokeWidth: -1
            fillGradient: Shapes.RadialGradient {
                centerX: haloShape.width / 2; centerY: haloShape.height / 2
                focalX: centerX; focalY: centerY
                centerRadius: haloShape.reach; focalRadius: 0
                GradientStop { position: 0; color: Tokens.withOpacity(halo.host.accent, 0.3) }
                GradientStop { position: 0.55; color: Tokens.withOpacity(halo.host.secondaryAccent, 0.16) }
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
