import QtQuick
import QtQuick.Controls.Basic as Basic
import Korvel.Rendering.Design
import Korvel.Modules.Calendar

// The agenda module in the rail's panel: the selected day's heading, its week, the featured
// event and the day's timeline, or the connection prompt; or the open event's detail. Every
// text, date and colour comes from CalendarAgendaModel; the view only lays out.
Item {
    id: root
    property CalendarAgendaStore store
    // The identity of the open event; empty shows the agenda.
    property alias detailId: agenda.detailId
    // Optional hooks of the shell: `searchMeetings()`, `joinMeeting(identity, url)`,
    // `openLink(url)` (the link opener; without it a link stays closed), and two views given
    // `eventIdentity`: the open event's meeting section (also given `canJoinMeeting`) and the
    // extra content under the featured card, which is left out while its `hasContent` is false.
    property var searchMeetings: null
    property var joinMeeting: null
    property var openLink: null
    // The shell's word on the link joined or opened last, when it did not open: `link`,
    // `message` and the `address` to copy, if any.
    property var linkNotice: ({})
    property Component meetingContent: null
    property Component featuredMeetingContent: null
    // The Flickable the view scrolls in, if any: the timeline makes only the rows inside it.
    property Flickable viewport: null
    // The open event's identity: the rail's scroll view goes back to the top whenever it
    // changes (CalendarDetailPreferenceKey).
    readonly property string calendarDetailPreferenceKey: agenda.detailEventIdentity
    readonly property color accent: Korvlet.accent
    readonly property bool showsDetail: agenda.detailEventIdentity.length > 0

    implicitWidth: 360
    implicitHeight: frame.height + 8 + 28

    CalendarAgendaModel {
        id: agenda
        store: root.store
        accent: root.accent
        onDetailClosedByChange: root.switchScreens(true)
    }

    // Changes before the view is complete take effect without animation.
    property bool completed: false
    onShowsDetailChanged: if (completed) switchScreens(false)
    Component.onCompleted: {
        agendaScreen.jump(showsDetail ? 0 : 1)
        detailScreen.jump(showsDetail ? 1 : 0)
        completed = true
    }
    function switchScreens(confirmation) {
        agendaScreen.go(showsDetail ? 0 : 1, confirmation)
        detailScreen.go(showsDetail ? 1 : 0, confirmation)
    }

    // One of the two screens: it fades (and slides by `offset` unless motion is reduced) as
    // `shown` goes between 0 and 1, and exists only while shown or moving.
    component Screen: Loader {
        id: screen
        property real shown: 0
        property real target: 0
        property real offset: 0
        active: target > 0 || spring.running || ease.running
        opacity: Math.max(0, Math.min(1, shown))
        x: Tokens.reducesMotion ? 0 : (1 - shown) * offset
        function jump(value) {
            spring.stop()
            ease.stop()
            target = value
            shown = value
        }
        function go(value, confirmation) {
            target = value
            spring.stop()
            ease.stop()
            if (Tokens.reducesMotion) {
                ease.duration = confirmation ? CalendarMotion.reducedConfirmationMilliseconds
                                             : CalendarMotion.reducedChangeMilliseconds
                ease.easing.type = confirmation ? Easing.Linear : Easing.OutQuad
                ease.to = value
                ease.start()
            } else {
                spring.spring = confirmation ? CalendarMotion.confirmationSpring : CalendarMotion.changeSpring
                spring.damping = confirmation ? CalendarMotion.confirmationDamping : CalendarMotion.changeDamping
                spring.to = value
                spring.start()
            }
        }
        SpringAnimation { id: spring; target: screen; property: "shown"; epsilon: 0.005 }
        NumberAnimation { id: ease; target: screen; property: "shown" }
    }

    // A circle of 5 × 5 in a calendar's colour.
    component Dot: Rectangle {
        width: 5; height: 5; radius: 2.5
    }

    // The accent capsule under a change: moves with the change animation.
    component Glide: Item {
        id: glide
        property real to: 0
        property real value: to
        property bool primed: false
        onToChanged: {
            if (!primed) { value = to; return }
            glideSpring.stop(); glideEase.stop()
            const animation = Tokens.reducesMotion ? glideEase : glideSpring
            animation.to = to
            animation.start()
        }
        Component.onCompleted: primed = true
        SpringAnimation {
            id: glideSpring; target: glide; property: "value"
            spring: CalendarMotion.changeSpring; damping: CalendarMotion.changeDamping; epsilon: 0.25
        }
        NumberAnimation {
            id: glideEase; target: glide; property: "value"
            duration: CalendarMotion.reducedChangeMilliseconds; easing.type: Easing.OutQuad
        }
    }

    Item {
        id: frame
        x: 24
        y: 8
        width: root.width - 48
        height: (root.showsDetail ? detailScreen.item : agendaScreen.item)?.height ?? 0
        Screen {
            id: agendaScreen
            objectName: "agendaScreen"
            width: parent.width
            offset: -10
            sourceComponent: agendaComponent
        }
        Screen {
            id: detailScreen
            objectName: "detailScreen"
            width: parent.width
            offset: 14
            sourceComponent: detailComponent
        }
    }

    Component {
        id: agendaComponent
        Column {
            spacing: 26

            // The date heading.
            Column {
                width: parent.width
                spacing: 5
                Item {
                    width: parent.width
                    height: Math.max(28, todayButton.height)
                    Text {
                        objectName: "weekdayText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: agenda.weekdayText
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: Tokens.dockSecondary
                    }
                    Row {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        KorvelButton {
                            objectName: "searchButton"
                            visible: typeof root.searchMeetings === "function"
                            width: 28; height: 28
                            Accessible.name: qsTr("Search all meetings")
                            Basic.ToolTip.visible: hovered
                            Basic.ToolTip.text: qsTr("Search meeting notes and actions")
                            contentItem: Item {
                                SymbolIcon {
                                    anchors.centerIn: parent
                                    name: "magnifyingglass"; pointSize: 12; color: root.accent
                                }
                            }
                            onClicked: root.searchMeetings()
                        }
                        KorvelButton {
                            id: todayButton
                            objectName: "todayButton"
                            anchors.verticalCenter: parent.verticalCenter
                            Accessible.name: todayLabel.text
                            leftPadding: 10; rightPadding: 10; topPadding: 5; bottomPadding: 5
                            background: Rectangle { radius: height / 2; color: Tokens.raisedFill }
                            contentItem: Text {
                                id: todayLabel
                                text: qsTr("Today")
                                font.pixelSize: 11
                                font.weight: Font.Medium
                                color: Tokens.dockText
                            }
                            onClicked: agenda.showToday()
                        }
                    }
                }
                Text {
                    objectName: "dateText"
                    width: parent.width
                    text: agenda.dateText
                    font.pixelSize: 34
                    font.weight: Font.Medium
                    font.letterSpacing: -1.2
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 34 * 0.75
                    elide: Text.ElideRight
                    color: Tokens.dockText
                }
            }

            // The week strip.
            Item {
                id: strip
                objectName: "weekStrip"
                width: parent.width
                height: 57
                readonly property real dayWidth: (width - 2 * 14 - 8 * 5) / 7
                readonly property int selectedIndex: agenda.days.selectedIndex
                function dayX(index) { return 14 + 5 + index * (dayWidth + 5) }

                Glide { id: capsuleX; to: strip.dayX(Math.max(0, strip.selectedIndex)) }
                Rectangle {
                    objectName: "dayCapsule"
                    visible: strip.selectedIndex >= 0
                    x: capsuleX.value
                    width: strip.dayWidth
                    height: parent.height
                    radius: Math.min(width, height) / 2
                    color: root.accent
                }
                KorvelButton {
                    objectName: "previousWeek"
                    width: 14; height: 54
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.name: qsTr("Previous week")
                    contentItem: Item {
                        SymbolIcon { anchors.centerIn: parent; name: "chevron.left"; pointSize: 10; color: Tokens.dockSecondary }
                    }
                    onClicked: agenda.showWeek(-1)
                }
                Repeater {
                    model: agenda.days
                    delegate: KorvelButton {
                        id: dayButton
                        required property string weekday
                        required property string number
                        required property string accessibleName
                        required property bool selected
                        required property bool today
                        required property int index
                        objectName: "dayButton"
                        x: strip.dayX(dayButton.index)
                        width: strip.dayWidth
                        height: strip.height
                        Accessible.name: dayButton.accessibleName
                        Accessible.selected: dayButton.selected
                        contentItem: Item {
                            Column {
                                anchors.centerIn: parent
                                spacing: 8
                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: dayButton.weekday
                                    font.pixelSize: 10
                                    font.weight: Font.Medium
                                    color: dayButton.selected ? Tokens.withOpacity(Tokens.contrastingText(root.accent), Tokens.onAccentQuietTextAlpha)
                                                              : Tokens.dockSecondary
                                }
                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: dayButton.number
                                    font.pixelSize: 14
                                    font.weight: dayButton.selected || dayButton.today ? Font.DemiBold : Font.Normal
                                    color: dayButton.selected ? Tokens.contrastingText(root.accent)
                                                              : dayButton.today ? root.accent : Tokens.dockText
                                }
                            }
                        }
                        onClicked: agenda.selectDay(dayButton.index)
                    }
                }
                KorvelButton {
                    objectName: "nextWeek"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14; height: 54
                    Accessible.name: qsTr("Next week")
                    contentItem: Item {
                        SymbolIcon { anchors.centerIn: parent; name: "chevron.right"; pointSize: 10; color: Tokens.dockSecondary }
                    }
                    onClicked: agenda.showWeek(1)
                }
            }

            Rectangle { width: parent.width; height: 1; color: Tokens.headerSeparator }

            Loader {
                width: parent.width
                sourceComponent: agenda.connected ? connectedAgenda : connectionPrompt
            }
        }
    }

    Component {
        id: connectedAgenda
        Column {
            spacing: 25
            KorvelButton {
                id: featuredCard
                objectName: "featuredCard"
                visible: agenda.featured.identity !== undefined
                width: parent.width
                Accessible.name: agenda.featured.title ?? ""
                Accessible.description: qsTr("Show event details")
                onClicked: agenda.showDetail(agenda.featured.identity)
                contentItem: Column {
                    spacing: 14
                    Item {
                        width: parent.width
                        height: featuredLabel.implicitHeight
                        Row {
                            spacing: 7
                            anchors.verticalCenter: parent.verticalCenter
                            Dot {
                                anchors.verticalCenter: parent.verticalCenter
                                color: agenda.featured.calendarColor ?? Tokens.dockSecondary
                            }
                            Text {
                                id: featuredLabel
                                objectName: "featuredLabel"
                                text: agenda.featured.label ?? ""
                                font.pixelSize: 10
                                font.weight: Font.DemiBold
                                font.letterSpacing: 1.5
                                color: Tokens.dockText
                            }
                        }
                        Text {
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, parent.width / 2)
                            text: agenda.featured.calendarTitle ?? ""
                            elide: Text.ElideRight
                            font.pixelSize: 11
                            color: Tokens.dockSecondary
                        }
                    }
                    Text {
                        objectName: "featuredTitle"
                        width: parent.width
                        text: agenda.featured.title ?? ""
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                        font.pixelSize: 26
                        font.weight: Font.Medium
                        font.letterSpacing: -0.65
                        color: Tokens.dockText
                    }
                    Column {
                        width: parent.width
                        spacing: 6
                        Text {
                            text: agenda.featured.time ?? ""
                            font.pixelSize: 13
                            font.weight: Font.Medium
                            color: Tokens.dockText
                        }
                        Text {
                            visible: text.length > 0
                            width: parent.width
                            text: agenda.featured.location ?? ""
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font.pixelSize: 12
                            color: Tokens.dockSecondary
                        }
                    }
                    Loader {
                        objectName: "featuredMeetingContentSlot"
                        active: root.featuredMeetingContent !== null && featuredCard.visible
                        visible: active && item !== null && (!("hasContent" in item) || item.hasContent)
                        width: parent.width
                        sourceComponent: root.featuredMeetingContent
                        onLoaded: {
                            item.width = Qt.binding(() => width)
                            if ("eventIdentity" in item)
                                item.eventIdentity = Qt.binding(() => agenda.featured.identity ?? "")
                        }
                    }
                }
            }

            // The empty day.
            Column {
                objectName: "emptyDay"
                visible: !featuredCard.visible
                width: parent.width
                topPadding: 13
                bottomPadding: 45
                spacing: 12
                Text {
                    text: qsTr("A little room\nto breathe.")
                    font.pixelSize: 29
                    font.letterSpacing: -0.8
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 29 * 1.2 + 1
                    color: Tokens.dockText
                }
                Text {
                    objectName: "emptyDaySentence"
                    width: parent.width
                    text: agenda.emptyDaySentence
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: Tokens.dockSecondary
                }
            }

            Loader {
                width: parent.width
                active: agenda.timeline.count > 0
                visible: active
                sourceComponent: timeline
            }
        }
    }

    Component {
        id: timeline
        Item {
            objectName: "timeline"
            implicitHeight: timelineColumn.height
            // The hairline over the top edge, above the padding.
            Rectangle { width: parent.width; height: 1; color: Tokens.separator }
            Column {
                id: timelineColumn
                width: parent.width
                spacing: 17
                topPadding: 20
                Item {
                    width: parent.width
                    height: scheduleLabel.implicitHeight
                    Text {
                        id: scheduleLabel
                        text: qsTr("SCHEDULE")
                        font.pixelSize: 10
                        font.weight: Font.DemiBold
                        font.letterSpacing: 1.5
                        color: Tokens.dockSecondary
                    }
                    Text {
                        objectName: "eventsCount"
                        anchors.right: parent.right
                        text: agenda.eventsCountText
                        font.pixelSize: 10
                        color: Tokens.dockSecondary
                    }
                }
                // The rows: only those inside the viewport are made.
                ViewportListView {
                    objectName: "timelineRows"
                    width: parent.width
                    viewport: root.viewport
                    model: agenda.timeline
                    // The row components read the row's roles from the loader.
                    delegate: Loader {
                        required property string identity
                        required property bool isNow
                        required property string time
                        required property string title
                        required property string detail
                        required property string location
                        required property bool showsLine
                        required property bool first
                        required property bool last
                        required property color timeColor
                        required property color lineColor
                        required property color dotColor
                        required property color titleColor
                        required property color detailColor
                        width: ListView.view.width
                        sourceComponent: isNow ? nowRow : eventRow
                    }
                }
            }
        }
    }

    Component {
        id: eventRow
        KorvelButton {
            id: row
            objectName: "timelineRow"
            readonly property var rowData: parent
            width: parent.width
            RowKeys.stepsRows: true
            Accessible.name: rowData.title
            Accessible.description: qsTr("Show event details")
            onClicked: agenda.showDetail(rowData.identity)
            contentItem: Item {
                implicitHeight: textColumn.height
                Text {
                    width: 53
                    y: 2
                    horizontalAlignment: Text.AlignRight
                    text: row.rowData.time
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: row.rowData.timeColor
                }
                Rectangle {
                    visible: row.rowData.showsLine && !row.rowData.first
                    x: 67; y: 0; width: 1; height: 6
                    color: row.rowData.lineColor
                }
                Rectangle {
                    visible: row.rowData.showsLine && !row.rowData.last
                    x: 67; y: 11; width: 1; height: parent.height - 11
                    color: row.rowData.lineColor
                }
                Dot { x: 65; y: 6; color: row.rowData.dotColor }
                Column {
                    id: textColumn
                    x: 82
                    width: parent.width - 82
                    spacing: 5
                    bottomPadding: row.rowData.last ? 0 : 22
                    Text {
                        width: parent.width
                        text: row.rowData.title
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: row.rowData.titleColor
                    }
                    Text {
                        width: parent.width
                        text: row.rowData.detail
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        color: row.rowData.detailColor
                    }
                    Text {
                        visible: text.length > 0
                        width: parent.width
                        text: row.rowData.location
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 11
                        color: row.rowData.timeColor
                    }
                }
            }
        }
    }

    Component {
        id: nowRow
        Item {
            objectName: "nowRow"
            readonly property var rowData: parent
            width: parent.width
            height: rowData.last ? 18 : 38
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("Current time, ") + rowData.time
            Text {
                width: 53
                y: 2
                horizontalAlignment: Text.AlignRight
                text: parent.rowData.time
                font.pixelSize: 11
                font.weight: Font.Medium
                color: root.accent
            }
            Rectangle {
                visible: !parent.rowData.last
                x: 67; y: 8.5; width: 1; height: parent.height - 8.5
                color: Tokens.timelineMark
            }
            Rectangle {
                visible: !parent.rowData.first
                x: 67; y: 0; width: 1; height: 8.5
                color: Tokens.withOpacity(root.accent, Tokens.agendaLineAlpha)
            }
            Rectangle { x: 64; y: 5; width: 7; height: 7; radius: 3.5; color: root.accent }
            Text {
                x: 82
                y: 2
                text: qsTr("NOW")
                font.pixelSize: 10
                font.weight: Font.DemiBold
                font.letterSpacing: 1.2
                color: root.accent
            }
        }
    }

    Component {
        id: connectionPrompt
        Column {
            objectName: "connectionPrompt"
            spacing: 19
            topPadding: 7
            bottomPadding: 12
            Column {
                width: parent.width
                spacing: 12
                Text {
                    text: qsTr("Your day,\nat a glance.")
                    font.pixelSize: 31
                    font.letterSpacing: -0.9
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 31 * 1.2 + 1
                    color: Tokens.dockText
                }
                Text {
                    objectName: "connectionExplanation"
                    width: parent.width
                    text: agenda.connectionExplanation
                    wrapMode: Text.Wrap
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 12 * 1.2 + 4
                    font.pixelSize: 12
                    color: Tokens.dockSecondary
                }
            }
            KorvelButton {
                objectName: "connectButton"
                enabled: !agenda.connecting
                Accessible.name: agenda.connectionButtonTitle
                height: 36
                leftPadding: 19; rightPadding: 19
                background: Rectangle { radius: height / 2; color: root.accent }
                contentItem: Row {
                    spacing: 8
                    Basic.BusyIndicator {
                        visible: agenda.connecting
                        running: visible
                        width: 14; height: 14
                        anchors.verticalCenter: parent.verticalCenter
                        palette.dark: Tokens.contrastingText(root.accent)
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: agenda.connectionButtonTitle
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        color: Tokens.contrastingText(root.accent)
                    }
                }
                onClicked: agenda.connectOrOpenSettings()
            }
        }
    }

    Component {
        id: detailComponent
        CalendarEventDetail {
            detail: agenda.detail
            accent: root.accent
            linkNotice: root.linkNotice
            meetingContent: root.meetingContent
            onBack: agenda.detailId = ""
            onOpenLink: (url, isMeeting) => {
                if (isMeeting && typeof root.joinMeeting === "function")
                    root.joinMeeting(agenda.detail.identity, url)
                else if (typeof root.openLink === "function")
                    root.openLink(url)
            }
        }
    }
}
