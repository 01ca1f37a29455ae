import QtQuick
import QtQuick.Shapes

// A filled outline given as SVG path data, drawn only as the mask of an OpacityMask.
Shape {
    property string pathData
    visible: false
    preferredRendererType: Shape.CurveRenderer
    ShapePath {
        fillColor: "black"
        strokeColor: "transparent"
        fillRule: ShapePath.WindingFill
        PathSvg { path: pathData }
    }
}
