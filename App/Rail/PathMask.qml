import QtQuick
import QtQuick.Shapes
import Korvel.Rendering.Design

// A filled outline given as SVG path data, drawn only as the mask of an OpacityMask.
Shape {
    id: mask
    property string pathData
    visible: false
    ShapePath {
        fillColor: Tokens.maskOpaque
        strokeColor: "transparent"
        fillRule: ShapePath.WindingFill
        PathSvg { path: mask.pathData }
    }
}
