import QtQuick
import Korvel.Rendering.Design

// A recording's date and length, and its time of day.
Column {
    id: root
    property var row
    spacing: 4
    Item {
        width: root.width
        height: date.implicitHeight
        Text {
            id: date
            text: root.row ? root.row.dateText : ""
            font.pixelSize: 14; font.weight: Font.DemiBold
            color: Tokens.dockText
        }
        Text {
            anchors.right: parent.right
            anchors.baseline: date.baseline
            text: root.row ? root.row.durationText : ""
            font.pixelSize: 10; font.family: "monospace"
            color: Tokens.dockSecondary
        }
    }
    Text {
        text: root.row ? root.row.timeText : ""
        font.pixelSize: 10
        color: Tokens.dockSecondary
    }
}
