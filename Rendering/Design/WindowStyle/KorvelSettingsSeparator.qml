import QtQuick
import Korvel.Rendering.Design.WindowStyle
import Korvel.Rendering.Design.Tokens

// The hairline between the rows of a group: 1 pt, white at 5.5 %, stopping 14 pt short of
// both plate edges.
Item {
    implicitHeight: 1
    width: parent ? parent.width : 0
    height: 1
    Accessible.ignored: true
    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        color: Tokens.settingsSeparator
    }
}
