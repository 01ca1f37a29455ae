import QtQuick
import QtQuick.Shapes
import Korvel.Rendering.Design.Glyphs
import Korvel.Rendering.Design.Surfaces
import Korvel.Rendering.Design.Tokens

// A small activity ring in the dock's colours: three quarters of a circle turning once every
// 0.9 s while it runs and can be seen.
Item {
    id: root
    property bool running: true
    property color color: Tokens.dockSecondary
    implicitWidth: 14
    implicitHeight: 14

    WindowShapeLoader {
        anchors.fill: parent
        sourceComponent: Shape {
            id: ring
            // Multisampled where OpenGL draws it; the software scene graph smooths its edges itself.
            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
            layer.samples: 4
            readonly property real stroke: Math.max(1.5, Math.min(root.width, root.height) / 8)
            ShapePath {
                strokeColor: root.color
                strokeWidth: ring.stroke
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathAngleArc {
                    centerX: ring.width / 2
                    centerY: ring.height / 2
                    radiusX: Math.max(0, Math.min(ring.width, ring.height) / 2 - ring.stroke)
                    radiusY: radiusX
                    startAngle: 0
                    sweepAngle: 270
                }
            }
            RotationAnimator on rotation {
                from: 0
                to: 360
                duration: 900
                loops: Animation.Infinite
                running: root.running && root.visible
            }
        }
    }
}
