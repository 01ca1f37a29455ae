import QtQuick
import Korvel.Rendering.Design.Controls
import Korvel.Rendering.Design.Tokens

// A capsule button of Korvel's dark forms: a faint fill with light text, or, when prominent,
// the accent with its contrasting text. Dimmed while disabled.
KorvelButton {
    id: button
    property string title
    property bool prominent: false
    property color accent: Korvlet.accent
    readonly property color fill: prominent ? accent : Tokens.buttonFill
    focusPolicy: Qt.TabFocus
    Accessible.name: title
    contentItem: Rectangle {
        implicitWidth: label.implicitWidth + 28
        implicitHeight: 28
        radius: height / 2
        color: button.fill
        opacity: button.enabled ? 1 : 0.45
        Text {
            id: label
            anchors.centerIn: parent
            text: button.title
            font.pixelSize: 12
            font.weight: button.prominent ? Font.DemiBold : Font.Medium
            color: button.prominent ? Tokens.contrastingText(button.fill) : Tokens.dockText
        }
    }
}
