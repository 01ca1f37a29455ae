import QtQuick
import Korvel.Rendering.Design

// One day of the search timeline: the date column (day, month, dot) beside the day's
// meeting groups, over a hairline.
Item {
    id: root
    required property string dayNumber
    required property string monthName
    required property var meetings // a MeetingSearchMeetingsModel
    property QtObject store
    property QtObject timeline // MeetingSearchTimelineModel
    property QtObject selection // MeetingSearchSelectionModel
    property string query
    property color accent

    implicitHeight: Math.max(dateColumn.y + dateColumn.height, groups.height)
    height: implicitHeight

    Column {
        id: dateColumn
        y: 21
        width: 34
        spacing: 3
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.dayNumber
            font.pixelSize: 25
            font.weight: Font.Light
            font.letterSpacing: -0.8
            color: Tokens.withAlpha(Tokens.dockText, Tokens.dayTitleAlpha)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.monthName
            font.pixelSize: 9
            font.weight: Font.Medium
            font.letterSpacing: 0.7
            color: Tokens.dockSecondary
        }
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 4; height: 11
            Rectangle {
                y: 7
                width: 4; height: 4; radius: 2
                color: Tokens.withAlpha(root.accent, Tokens.accentDayDotAlpha)
            }
        }
    }
    Column {
        id: groups
        x: 34 + 15
        width: root.width - x
        Repeater {
            model: root.meetings
            MeetingSearchMeetingRow {
                x: -ringRoom
                width: groups.width + 2 * ringRoom
                store: root.store
                timeline: root.timeline
                selection: root.selection
                query: root.query
                accent: root.accent
            }
        }
    }
    Rectangle {
        x: 49
        y: root.height - 1
        width: root.width - 49
        height: 1
        color: Tokens.separator
    }
}
