import QtQuick
import Korvel.Rendering.Design
import Korvel.Meetings.Brief

// The agenda's one-line hint under an event: when the previous meeting of its series took
// place and how many actions are still open, or that its notes are ready. `brief` is a
// MeetingBrief from its host.
Item {
    id: root
    property var brief
    readonly property color accent: Korvlet.accent

    MeetingBriefModel { id: briefModel; brief: root.brief }

    implicitWidth: 16 + label.implicitWidth
    implicitHeight: label.implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: briefModel.hintText

    Row {
        id: row
        width: root.width
        spacing: 6
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 10; height: 10; pointSize: 10
            name: "clock.arrow.circlepath"
            color: root.accent
        }
        Text {
            id: label
            objectName: "briefHintText"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, root.width - 16))
            text: briefModel.hintText
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: 11; font.weight: Font.Medium
            color: root.accent
        }
    }
}
