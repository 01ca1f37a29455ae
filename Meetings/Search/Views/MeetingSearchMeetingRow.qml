import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Meetings.Views

// One meeting group of the search timeline: a header that names the meeting, its start and
// how many items matched and opens the first hit; a chevron that folds the items away; the
// delete button; then one row per matching item with its kind, the highlighted snippet and
// a line of facts. The whole group swipes to delete, with confirmation. By keyboard the header
// and each item are Tab stops that Space or Return opens; the arrows go from item to item, and
// the menu key opens the group's menu.
MeetingDeletionRow {
    id: root
    required meetingId
    required property string title
    required property string facts
    required property bool hasItems
    required property bool collapsed
    required property string firstHitId
    required property var items // a MeetingSearchItemsModel
    property QtObject timeline // MeetingSearchTimelineModel
    property QtObject selection // MeetingSearchSelectionModel
    property color accent
    property string query

    implicitWidth: 400
    height: layout.implicitHeight
    // The row reaches this far beyond its content on both sides, so the rings drawn around the
    // chevron, the header, the items and the delete button fit inside the row, which clips.
    readonly property real ringRoom: Tokens.focusRingWidth + 2 * Tokens.focusRingOutlineWidth

    Column {
        id: layout
        x: root.ringRoom
        width: root.width - 2 * root.ringRoom

        Item {
            id: headerRow
            width: parent.width
            height: openButton.height
            KorvelSettingsPressStyle {
                id: chevron
                objectName: "chevron"
                visible: root.hasItems
                y: 13
                Accessible.name: (root.collapsed ? qsTr("Expand %1") : qsTr("Collapse %1")).arg(root.title)
                Accessible.description: root.collapsed ? qsTr("Collapsed") : qsTr("Expanded")
                ToolTip.visible: hovered
                ToolTip.delay: Tokens.helpDelayMilliseconds
                ToolTip.text: root.collapsed ? qsTr("Show meeting items") : qsTr("Collapse to meeting header")
                onClicked: root.timeline.toggleCollapsed(root.meetingId)
                contentItem: Item {
                    implicitWidth: 24; implicitHeight: 28
                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 10; height: 10; pointSize: 10
                        name: "chevron.right"
                        color: root.collapsed ? root.accent : Tokens.dockSecondary
                        rotation: root.collapsed ? 0 : 90
                        Behavior on rotation { enabled: !Tokens.reducesMotion; KorvelSettingsSpring { spring: "selection" } }
                    }
                }
            }
            AbstractButton {
                id: openButton
                objectName: "openMeeting"
                x: root.hasItems ? chevron.width + 7 : 0
                width: deleteButton.x - 7 - x
                height: label.implicitHeight + 38
                focusPolicy: Qt.TabFocus
                Accessible.name: root.title
                onClicked: root.selection.openHit(root.firstHitId)
                Keys.onReturnPressed: openButton.clicked()
                Keys.onEnterPressed: openButton.clicked()
                RowKeys.menu: root.menu
                RowKeys.stepsRows: false
                background: Item {}
                contentItem: Item {}
                opacity: down ? Tokens.pressedOpacity : 1
                // Inside at the top and bottom: the row's top clips, and the label clears it.
                FocusRing {
                    radius: 9
                    anchors.topMargin: 0
                    anchors.bottomMargin: 0
                }
                Column {
                    id: label
                    y: 19
                    width: parent.width - 18
                    spacing: 6
                    MeetingSearchHighlightedText {
                        width: parent.width
                        source: root.title
                        query: root.query
                        accent: root.accent
                        font.pixelSize: 14
                        font.weight: Font.Medium
                        font.letterSpacing: -0.1
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "facts"
                        width: parent.width
                        text: root.facts
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        color: Tokens.dockSecondary
                    }
                }
                SymbolIcon {
                    x: parent.width - width
                    y: 22
                    width: 9; height: 9; pointSize: 9
                    name: "arrow.up.right"
                    color: Tokens.withAlpha(Tokens.dockSecondary, Tokens.secondarySymbolAlpha)
                }
            }
            MeetingDeleteButton {
                id: deleteButton
                x: parent.width - width
                y: 13
                deletion: root.deletion
                onClicked: root.ask()
            }
        }

        Column {
            objectName: "items"
            visible: !root.collapsed
            x: root.hasItems ? 31 : 0
            width: parent.width - x
            Repeater {
                model: root.collapsed ? null : root.items
                AbstractButton {
                    id: item
                    required property string hitId
                    required property string symbol
                    required property string snippet
                    required property string kindTitle
                    required property bool completed
                    required property string detail
                    required property string time
                    required property string openLabel
                    width: parent.width
                    height: itemLabel.implicitHeight + 20
                    objectName: "hitItem"
                    focusPolicy: Qt.TabFocus
                    Accessible.name: item.openLabel
                    onClicked: root.selection.openHit(item.hitId)
                    Keys.onReturnPressed: item.clicked()
                    Keys.onEnterPressed: item.clicked()
                    RowKeys.menu: root.menu
                    background: Item {}
                    contentItem: Item {}
                    opacity: down ? Tokens.pressedOpacity : 1
                    // Inside at the bottom: the last item's bottom is the row's, which clips.
                    FocusRing {
                        radius: 9
                        anchors.bottomMargin: 0
                    }
                    SymbolIcon {
                        y: 4
                        width: 15; height: 15; pointSize: 11
                        name: item.symbol
                        color: Tokens.withAlpha(root.accent, Tokens.accentSymbolAlpha)
                    }
                    Column {
                        id: itemLabel
                        x: 25
                        y: 2
                        width: parent.width - x
                        spacing: 7
                        MeetingSearchHighlightedText {
                            width: parent.width
                            source: item.snippet
                            query: root.query
                            accent: root.accent
                            font.pixelSize: 13
                            lineHeight: 1.25
                            maximumLineCount: 3
                            elide: Text.ElideRight
                        }
                        Item {
                            width: parent.width
                            height: factsRow.implicitHeight
                            Row {
                                id: factsRow
                                spacing: 6
                                width: Math.min(implicitWidth, parent.width - (timeText.visible ? timeText.width + 8 : 0))
                                clip: true
                                Text {
                                    text: item.kindTitle
                                    font.pixelSize: 10
                                    color: Tokens.dockSecondary
                                }
                                SymbolIcon {
                                    objectName: "doneMark"
                                    visible: item.completed
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 10; height: 10; pointSize: 10
                                    name: "checkmark"
                                    color: Tokens.dockSecondary
                                }
                                Text {
                                    visible: item.detail.length > 0
                                    text: "\u00B7 " + item.detail
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    font.pixelSize: 10
                                    color: Tokens.dockSecondary
                                }
                            }
                            Text {
                                id: timeText
                                visible: item.time.length > 0
                                anchors.right: parent.right
                                text: item.time
                                font.pixelSize: 10
                                color: Tokens.dockSecondary
                            }
                        }
                    }
                }
            }
        }
    }
}
