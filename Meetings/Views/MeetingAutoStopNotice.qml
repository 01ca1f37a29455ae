import QtQuick
import Korvel.Rendering.Design

// The pending automatic stop inside the recording strip: the seconds left, why, and the
// button that keeps recording.
Item {
    id: root
    property string countdownText
    property string message
    signal keep()
    readonly property color accent: Korvlet.accent

    implicitHeight: content.implicitHeight + 24
    Rectangle { anchors.fill: parent; radius: 12; color: Tokens.withOpacity(Tokens.dockCoral, Tokens.noticeCardAlpha) }
    Row {
        id: content
        x: 12; y: 12
        width: root.width - 24
        spacing: 11
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 13; height: 13; pointSize: 13
            name: "timer"
            color: Tokens.dockCoral
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - 13 - keepButton.width - 2 * content.spacing
            spacing: 3
            Accessible.role: Accessible.StaticText
            Accessible.name: root.countdownText + ", " + root.message
            Text {
                objectName: "countdownText"
                text: root.countdownText
                font.pixelSize: 12; font.weight: Font.DemiBold
                color: Tokens.dockText
            }
            Text {
                width: parent.width
                text: root.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 10
                color: Tokens.dockSecondary
            }
        }
        KorvelButton {
            id: keepButton
            objectName: "keepRecordingButton"
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: qsTr("Keep recording")
            onClicked: root.keep()
            contentItem: Item {
                implicitWidth: keepText.implicitWidth + 24
                implicitHeight: 28
                Rectangle { anchors.fill: parent; radius: height / 2; color: root.accent }
                Text {
                    id: keepText
                    anchors.centerIn: parent
                    text: qsTr("Keep recording")
                    font.pixelSize: 11; font.weight: Font.DemiBold
                    color: Tokens.contrastingText(root.accent)
                }
            }
        }
    }
}
