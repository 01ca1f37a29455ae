import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Meetings.Views

// The offer to record a call another application holds. Without an offer it draws nothing
// and takes no room.
Item {
    id: root
    property QtObject store
    readonly property color accent: Korvlet.accent

    MeetingCallBannerModel { id: banner; store: root.store }

    visible: banner.hasOffer
    implicitWidth: 320
    implicitHeight: banner.hasOffer ? content.implicitHeight + 24 : 0

    Rectangle { anchors.fill: parent; radius: 12; color: Tokens.cardFill }
    Row {
        id: content
        x: 12; y: 12
        width: root.width - 24
        spacing: 11
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 30; height: 30; radius: 9
            color: Tokens.withOpacity(root.accent, Tokens.symbolTileAlpha)
            SymbolIcon { anchors.centerIn: parent; width: 13; height: 13; pointSize: 13; name: "waveform.and.mic"; color: root.accent }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - 30 - recordButton.width - dismissButton.width - 3 * content.spacing
            spacing: 3
            Text { text: qsTr("Record this call?"); font.pixelSize: 12; font.weight: Font.DemiBold; color: Tokens.dockText }
            Text {
                objectName: "callMessage"
                width: parent.width
                text: banner.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 10
                color: Tokens.dockSecondary
            }
        }
        KorvelButton {
            id: recordButton
            objectName: "callRecordButton"
            anchors.verticalCenter: parent.verticalCenter
            enabled: banner.canRecord
            Accessible.name: banner.recordLabel
            onClicked: banner.record()
            contentItem: Item {
                implicitWidth: recordText.implicitWidth + 24
                implicitHeight: 28
                Rectangle { anchors.fill: parent; radius: height / 2; color: root.accent }
                Text {
                    id: recordText
                    anchors.centerIn: parent
                    text: qsTr("Record")
                    font.pixelSize: 11; font.weight: Font.DemiBold
                    color: Tokens.contrastingText(root.accent)
                }
            }
        }
        KorvelButton {
            id: dismissButton
            objectName: "callDismissButton"
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: qsTr("Don’t record this call")
            ToolTip.visible: hovered
            ToolTip.delay: Tokens.helpDelayMilliseconds
            ToolTip.text: qsTr("Not now")
            onClicked: banner.dismiss()
            contentItem: Item {
                implicitWidth: 24; implicitHeight: 24
                SymbolIcon { anchors.centerIn: parent; width: 9; height: 9; pointSize: 9; name: "xmark"; color: Tokens.dockSecondary }
            }
        }
    }
}
