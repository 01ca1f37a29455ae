import QtQuick
import Korvel.Rendering.Design

// The calendar column of the search window: the month, "All dates", and at the bottom,
// when there is room, the legend of the marked days.
Item {
    id: root
    property QtObject calendar // MeetingSearchCalendarModel
    property color accent
    property bool compact: false
    readonly property real inset: compact ? 16 : 18

    KorvelSettingsGlassSurface { anchors.fill: parent; radius: 20 }
    Rectangle { anchors.fill: parent; radius: 20; color: Tokens.sidebarShade }

    Column {
        id: column
        x: root.inset
        y: root.inset
        width: root.width - 2 * root.inset
        spacing: 0

        MeetingSearchCalendar {
            width: parent.width
            calendar: root.calendar
            accent: root.accent
            compact: root.compact
        }
        Item { width: 1; height: root.compact ? 14 : 19 }
        Rectangle { width: parent.width; height: 1; color: Tokens.separator }
        Item { width: 1; height: root.compact ? 12 : 15 }

        KorvelSettingsPressStyle {
            id: allDates
            objectName: "allDatesButton"
            width: parent.width
            Accessible.name: qsTr("Show all matching dates")
            onClicked: root.calendar.showAllDates()
            readonly property bool allSelected: root.calendar ? !root.calendar.hasDay : true
            contentItem: Item {
                implicitHeight: 34
                Rectangle {
                    anchors.fill: parent
                    radius: 9
                    color: allDates.allSelected ? Tokens.withAlpha(root.accent, Tokens.accentMarkedAlpha)
                                                : "transparent"
                }
                Row {
                    x: 11
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 9
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 12; height: 12; pointSize: 12
                        name: "calendar"
                        color: allDates.allSelected ? root.accent : Tokens.dockSecondary
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("All dates")
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: allDates.allSelected ? root.accent : Tokens.dockSecondary
                    }
                }
                SymbolIcon {
                    x: parent.width - 11 - width
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10; height: 10; pointSize: 10
                    name: allDates.allSelected ? "checkmark" : "arrow.uturn.backward"
                    color: allDates.allSelected ? root.accent : Tokens.dockSecondary
                }
            }
        }
    }

    Row {
        objectName: "legend"
        visible: !root.compact && root.height - root.inset - y >= 0
        x: root.inset + 3
        width: root.width - 2 * root.inset - 6
        y: Math.max(column.y + column.height + 14, root.height - root.inset - height)
        spacing: 7
        Rectangle {
            y: 5
            width: 4; height: 4; radius: 2
            color: Tokens.withAlpha(root.accent, Tokens.accentSymbolAlpha)
        }
        Text {
            width: parent.width - 11
            text: root.calendar ? root.calendar.legendText : ""
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: Tokens.dockSecondary
        }
    }
}
