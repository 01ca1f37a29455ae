import QtQuick
import Korvel.Rendering.Design

// The month grid of the search window: the month and year with steps to either side, the
// weekday row, and 42 day cells. Days with matches show in full colour with a dot; the
// chosen day is filled with the accent and a second click clears it; today has a ring.
// A new month slides in from the side of the last step. The grid is one Tab stop (see
// keyboardDay); the arrows go a day or a week, into the month beside at its ends, and Space
// or Return chooses the day as a click does.
Column {
    id: root
    property QtObject calendar // MeetingSearchCalendarModel
    property color accent
    property bool compact: false
    readonly property real dayHeight: compact ? 28 : 31

    spacing: compact ? 12 : 18

    // The day the arrows last went to.
    property string cursorKey
    function moveCursor(key, days) {
        root.cursorKey = root.calendar.stepDay(key, days)
        for (let i = 0; i < cells.count; ++i) {
            const cell = cells.itemAt(i)
            if (cell && cell.dateKey === root.cursorKey)
                cell.takeKeys()
        }
    }

    Item {
        width: parent.width
        height: Math.max(titles.height, 27)
        Column {
            id: titles
            spacing: 4
            Text {
                objectName: "monthTitle"
                text: root.calendar ? root.calendar.monthTitle : ""
                font.pixelSize: 18
                font.weight: Font.Medium
                font.letterSpacing: -0.4
                color: Tokens.dockText
            }
            Text {
                text: root.calendar ? root.calendar.yearText : ""
                font.pixelSize: 11
                color: Tokens.dockSecondary
            }
        }
        Row {
            anchors.right: parent.right
            spacing: 6
            Repeater {
                model: [[-1, "chevron.left", qsTr("Previous month")], [1, "chevron.right", qsTr("Next month")]]
                KorvelSettingsPressStyle {
                    id: stepButton
                    required property var modelData
                    Accessible.name: modelData[2]
                    onClicked: root.calendar.stepMonth(modelData[0])
                    contentItem: Item {
                        implicitWidth: 25; implicitHeight: 27
                        KorvelSettingsGlassSurface { anchors.fill: parent; radius: height / 2 }
                        Rectangle { anchors.fill: parent; radius: height / 2; color: Tokens.glassButtonShade }
                        SymbolIcon {
                            anchors.centerIn: parent
                            width: 9; height: 9; pointSize: 9
                            name: stepButton.modelData[1]
                            color: Tokens.dockSecondary
                        }
                    }
                }
            }
        }
    }

    Column {
        width: parent.width
        spacing: 9
        Row {
            width: parent.width
            spacing: 4
            Repeater {
                model: root.calendar ? root.calendar.weekdaySymbols : []
                Text {
                    required property string modelData
                    width: (root.width - 6 * 4) / 7
                    height: 14
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    font.pixelSize: 9
                    font.weight: Font.Medium
                    color: Tokens.dockSecondary
                }
            }
        }
        Item {
            width: parent.width
            height: grid.height
            clip: true
            Grid {
                id: grid
                objectName: "calendarGrid"
                width: parent.width
                columns: 7
                columnSpacing: 4
                rowSpacing: root.compact ? 3 : 4
                property string monthKey: root.calendar ? root.calendar.monthKey : ""
                onMonthKeyChanged: {
                    slide.stop()
                    x = Tokens.reducesMotion ? 0 : (root.calendar ? root.calendar.direction : 1) * 12
                    opacity = 0
                    slide.start()
                }
                ParallelAnimation {
                    id: slide
                    NumberAnimation { target: grid; property: "x"; to: 0; duration: KorvelSettingsMotion.selectionMilliseconds; easing: KorvelSettingsMotion.selection }
                    NumberAnimation { target: grid; property: "opacity"; to: 1; duration: Tokens.reducesMotion ? 120 : KorvelSettingsMotion.selectionMilliseconds; easing.type: Easing.OutQuad }
                }
                Repeater {
                    id: cells
                    model: root.calendar ? root.calendar.calendarCells : null
                    Item {
                        id: cell
                        required property int day
                        required property string dateKey
                        required property int meetingCount
                        required property bool isSelected
                        required property bool isToday
                        required property string accessibleName
                        width: (root.width - 6 * 4) / 7
                        height: root.dayHeight
                        readonly property bool isDay: day > 0
                        readonly property bool selected: isDay && isSelected
                        readonly property int count: isDay ? meetingCount : 0
                        function takeKeys() { dayButton.forceActiveFocus(Qt.TabFocusReason) }
                        KorvelSettingsPressStyle {
                            id: dayButton
                            anchors.fill: parent
                            visible: cell.isDay
                            objectName: cell.isDay ? "day-" + cell.dateKey : ""
                            // The grid clips at its edges: the ring is drawn inside the cell.
                            focusInset: 0
                            // Read with isSelected, so a new choice moves the Tab stop.
                            focusPolicy: cell.isDay && (cell.isSelected, cell.dateKey === root.calendar.keyboardDay(root.cursorKey))
                                         ? Qt.TabFocus : Qt.NoFocus
                            Keys.onLeftPressed: root.moveCursor(cell.dateKey, -1)
                            Keys.onRightPressed: root.moveCursor(cell.dateKey, 1)
                            Keys.onUpPressed: root.moveCursor(cell.dateKey, -7)
                            Keys.onDownPressed: root.moveCursor(cell.dateKey, 7)
                            Accessible.name: cell.isDay ? cell.accessibleName : ""
                            Accessible.selected: cell.selected
                            onClicked: root.calendar.toggleDay(cell.dateKey)
                            contentItem: Item {
                                Rectangle {
                                    anchors.fill: parent
                                    radius: 9
                                    color: cell.selected ? root.accent
                                         : cell.count > 0 ? Tokens.withAlpha(root.accent, Tokens.accentMarkedAlpha)
                                         : "transparent"
                                    border.width: cell.isDay && cell.isToday && !cell.selected ? 0.75 : 0
                                    border.color: Tokens.withAlpha(root.accent, Tokens.accentTodayAlpha)
                                }
                                Column {
                                    anchors.centerIn: parent
                                    spacing: 3
                                    Text {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        text: cell.isDay ? cell.day : ""
                                        font.pixelSize: 12
                                        font.weight: cell.selected || cell.count > 0 ? Font.Medium : Font.Normal
                                        color: cell.selected ? Tokens.selectedDayText
                                             : cell.count > 0 ? Tokens.dockText
                                             : Tokens.withAlpha(Tokens.dockSecondary, Tokens.emptyDayAlpha)
                                    }
                                    Rectangle {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        width: 3; height: 3; radius: 1.5
                                        color: cell.count === 0 ? "transparent"
                                             : cell.selected ? Tokens.selectedDayDot : root.accent
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
