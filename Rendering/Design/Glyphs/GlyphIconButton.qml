import QtQuick
import Korvel.Rendering.Design.Glyphs
import Korvel.Rendering.Design.Symbols
import Korvel.Rendering.Design.Tokens
import QtQuick.Templates as T

// A symbol button of the activity glyphs: 24 pt wide, the whole frame clickable, its label
// also the tooltip and the accessibility name.
T.AbstractButton {
    id: control
    property string symbol
    property real symbolSize: 13
    property color color: "white"
    property string label
    property string hint

    implicitWidth: 24
    implicitHeight: 27
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    Accessible.name: label
    Accessible.description: hint
    T.ToolTip.text: label
    T.ToolTip.visible: hovered && label.length > 0
    T.ToolTip.delay: Tokens.helpDelayMilliseconds

    contentItem: SymbolIcon {
        name: control.symbol
        pointSize: control.symbolSize
        color: control.color
    }
}
