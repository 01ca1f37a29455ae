import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Meetings.Questions
import Korvel.Meetings.Search.Views

// The results column of the search window: the title, "Collapse all"/"Expand all" and the
// day filter above day sections, newest first, each holding one group per meeting. A
// question's answer sits above them, or alone when nothing matches; without results an
// empty state explains why. Any filter change scrolls back to the top.
Item {
    id: root
    property QtObject timeline // MeetingSearchTimelineModel
    property QtObject calendar // MeetingSearchCalendarModel
    property QtObject filters // MeetingSearchFiltersModel
    property QtObject selection // MeetingSearchSelectionModel
    property QtObject question // MeetingSearchQuestionModel
    property string query
    property QtObject ask
    property QtObject store
    property color accent

    KorvelSettingsGlassSurface { anchors.fill: parent; radius: 20 }
    Rectangle { anchors.fill: parent; radius: 20; color: Tokens.timelineShade }

    Item {
        id: header
        x: 22
        y: 16
        width: parent.width - 44
        height: 27
        Text {
            objectName: "timelineTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: root.timeline ? root.timeline.timelineTitle : ""
            font.pixelSize: 13
            font.weight: Font.Medium
            color: Tokens.dockText
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            KorvelSettingsPressStyle {
                objectName: "collapseAllButton"
                visible: root.timeline && root.timeline.showsCollapseAll
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: root.timeline && root.timeline.allMeetingsCollapsed ? qsTr("Expand all meeting groups")
                                                                             : qsTr("Collapse all meeting groups")
                onClicked: root.timeline.toggleAllCollapsed()
                contentItem: Item {
                    implicitWidth: collapseLabel.implicitWidth + 14
                    implicitHeight: 27
                    Text {
                        id: collapseLabel
                        anchors.centerIn: parent
                        text: root.timeline && root.timeline.allMeetingsCollapsed ? qsTr("Expand all") : qsTr("Collapse all")
                        font.pixelSize: 11
                        font.weight: Font.Medium
                        color: Tokens.dockSecondary
                    }
                }
            }
            Text {
                visible: root.calendar && !root.calendar.hasDay
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Newest first")
                font.pixelSize: 11
                color: Tokens.dockSecondary
            }
            KorvelSettingsPressStyle {
                objectName: "clearDayButton"
                visible: root.calendar && root.calendar.hasDay
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: qsTr("Clear date filter")
                onClicked: root.calendar.clearDay()
                contentItem: Item {
                    implicitWidth: dayLabel.implicitWidth + 20
                    implicitHeight: 25
                    Rectangle {
                        anchors.fill: parent
                        radius: height / 2
                        color: Tokens.withAlpha(root.accent, Tokens.accentPillAlpha)
                    }
                    Row {
                        id: dayLabel
                        anchors.centerIn: parent
                        spacing: 7
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.timeline ? root.timeline.dayFilterText : ""
                            font.pixelSize: 11
                            font.weight: Font.Medium
                            color: root.accent
                        }
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 8; height: 8; pointSize: 8
                            name: "xmark"
                            color: root.accent
                        }
                    }
                }
            }
        }
    }
    Rectangle {
        id: hairline
        x: 18
        y: header.y + header.height + 15
        width: parent.width - 36
        height: 1
        color: Tokens.separator
    }

    Item {
        id: area
        y: hairline.y + 1
        width: parent.width
        height: parent.height - y
        clip: true
        readonly property string mode: root.timeline ? root.timeline.contentMode : "empty"

        // The answer alone.
        Flickable {
            objectName: "answerOnly"
            anchors.fill: parent
            visible: area.mode === "answer"
            contentHeight: aloneCard.height + 24
            boundsBehavior: Flickable.StopAtBounds
            MeetingAnswerCard {
                id: aloneCard
                x: 21
                y: 12
                width: parent.width - 42
                model: area.mode === "answer" ? root.ask : null
                accent: root.accent
                onOpen: (index) => root.question.openSource(index)
            }
        }

        // The day list.
        ListView {
            id: list
            objectName: "dayList"
            anchors.fill: parent
            visible: area.mode === "list"
            opacity: visible ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 120 } }
            boundsBehavior: Flickable.StopAtBounds
            model: root.timeline ? root.timeline.days : null
            header: Column {
                x: 21
                width: list.width - 42
                Item { width: 1; height: 9 }
                MeetingAnswerCard {
                    width: parent.width
                    model: area.mode === "list" ? root.ask : null
                    accent: root.accent
                    onOpen: (index) => root.question.openSource(index)
                }
                Item { width: 1; height: root.question && root.question.showsAnswer ? 14 : 0 }
            }
            delegate: MeetingSearchDaySection {
                x: 21
                width: list.width - 42
                store: root.store
                timeline: root.timeline
                selection: root.selection
                query: root.query
                accent: root.accent
            }
            footer: Item {
                width: list.width
                height: footerText.visible ? footerText.implicitHeight + 40 : 12
                Text {
                    id: footerText
                    objectName: "timelineFooter"
                    visible: root.timeline && root.timeline.footerText.length > 0
                    x: 21 + 51
                    y: 20
                    width: parent.width - x - 21
                    text: root.timeline ? root.timeline.footerText : ""
                    wrapMode: Text.Wrap
                    font.pixelSize: 11
                    color: Tokens.dockSecondary
                }
            }
            Connections {
                target: root.timeline
                function onScrollToTopRequested() { list.positionViewAtBeginning() }
            }
            FocusInView {
                flickable: list
                onScrollRequested: contentY => list.contentY = contentY
            }
        }

        // Nothing to list.
        Column {
            objectName: "emptyState"
            visible: area.mode === "empty"
            anchors.centerIn: parent
            width: Math.min(parent.width - 56, 420)
            spacing: 15
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 62; height: 62
                KorvelSettingsGlassSurface { anchors.fill: parent; radius: 19 }
                Rectangle {
                    anchors.fill: parent
                    radius: 19
                    color: Tokens.withAlpha(root.accent, Tokens.accentCardAlpha)
                }
                SymbolIcon {
                    anchors.centerIn: parent
                    width: 24; height: 24; pointSize: 24
                    name: root.timeline ? root.timeline.emptySymbol : "text.magnifyingglass"
                    color: root.accent
                }
            }
            Column {
                width: parent.width
                spacing: 8
                Text {
                    objectName: "emptyTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.timeline ? root.timeline.emptyTitle : ""
                    font.pixelSize: 16
                    font.weight: Font.Medium
                    font.letterSpacing: -0.2
                    color: Tokens.dockText
                }
                Text {
                    objectName: "emptySubtitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.timeline ? root.timeline.emptySubtitle : ""
                    wrapMode: Text.Wrap
                    lineHeight: 1.2
                    font.pixelSize: 12
                    color: Tokens.dockSecondary
                }
            }
            KorvelSettingsPressStyle {
                objectName: "showAllButton"
                Accessible.name: qsTr("Show all meetings")
                visible: root.timeline && root.timeline.showsShowAll
                anchors.horizontalCenter: parent.horizontalCenter
                onClicked: root.filters.showAllMeetings()
                contentItem: Text {
                    topPadding: 3
                    text: qsTr("Show all meetings")
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: root.accent
                }
            }
        }
    }
}
