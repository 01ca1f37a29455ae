import QtQuick
import QtQuick.Layouts
import Korvel.Rendering.Design
import Korvel.Meetings.Detail.Common

// One note point: its bullet (a grey dot, or a yellow diamond for a decision), the text as
// written, and the citation button.
RowLayout {
    id: root
    property QtObject store
    property string meetingId
    property string text
    property var segmentIDs: []
    property string bullet: "dot"

    spacing: 8

    Item {
        Layout.alignment: Qt.AlignTop
        implicitWidth: root.bullet === "diamond" ? 6 : 4
        implicitHeight: pointText.font.pixelSize + 3
        Rectangle {
            objectName: "dotBullet"
            visible: root.bullet !== "diamond"
            width: 4; height: 4; radius: 2
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: -2.5 + 1.5
            color: Tokens.withOpacity(Tokens.dockSecondary, Tokens.secondarySymbolAlpha)
        }
        SymbolIcon {
            objectName: "diamondBullet"
            visible: root.bullet === "diamond"
            width: 6; height: 6; pointSize: 6
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: -1.5 + 1.5
            name: "diamond.fill"
            color: Tokens.dockYellow
        }
    }
    TextEdit {
        id: pointText
        objectName: "pointText"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        text: root.text
        textFormat: TextEdit.PlainText
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        font.pixelSize: 13
        color: Tokens.dockText
    }
    MeetingSourceButton {
        Layout.alignment: Qt.AlignTop
        store: root.store
        meetingId: root.meetingId
        segmentIDs: root.segmentIDs
    }
}
