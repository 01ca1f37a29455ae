import QtQuick
import QtQuick.Layouts
import Korvel.Rendering.Design
import Korvel.Meetings.Detail.Topics
import Korvel.Meetings.Detail.Common

// The notes tab's topics: one card per note section, numbered and timed by its chapter, the
// card under the playhead outlined. Open cards are the detail state's toggled topics.
ColumnLayout {
    id: root
    property QtObject store
    property string meetingId
    // The detail view's state (`MeetingDetailModel`), which holds the toggled topics.
    property QtObject detail
    readonly property color accent: Korvlet.accent
    readonly property alias topics: topicsModel

    spacing: 8

    MeetingTopicsModel { id: topicsModel; store: root.store; meetingId: root.meetingId; detail: root.detail }

    RowLayout {
        Layout.fillWidth: true
        MeetingNotesHeading {
            Layout.fillWidth: true
            symbol: "list.bullet.rectangle"
            title: qsTr("Topics")
        }
        KorvelButton {
            objectName: "toggleAllTopics"
            Accessible.name: topicsModel.toggleAllTitle
            visible: topicsModel.toggleAllTitle.length > 0
            onClicked: topicsModel.toggleAll()
            contentItem: Text {
                text: topicsModel.toggleAllTitle
                font.pixelSize: 10; font.weight: Font.Medium
                color: root.accent
            }
        }
    }

    Repeater {
        model: topicsModel.cards
        Rectangle {
            id: card
            required property string sectionID
            required property string title
            required property string badge
            required property int number
            required property string detail
            required property bool isOpen
            required property bool isPlaying
            required property var points
            objectName: "topicCard"
            Layout.fillWidth: true
            implicitHeight: cardColumn.implicitHeight + 20
            radius: 11
            color: isOpen ? Tokens.cardFill : Tokens.subtleFill
            border.width: 1
            border.color: Tokens.withOpacity(root.accent, isPlaying ? Tokens.playingTopicBorderAlpha : 0)

            ColumnLayout {
                id: cardColumn
                x: 11; y: 10
                width: card.width - 22
                spacing: 10

                KorvelButton {
                    objectName: "topicHeader"
                    Layout.fillWidth: true
                    onClicked: topicsModel.toggle(card.sectionID)
                    Accessible.name: card.title
                    Accessible.description: card.isOpen ? qsTr("Hides this topic’s points")
                                                                  : qsTr("Shows this topic’s points")
                    contentItem: RowLayout {
                        spacing: 10
                        Rectangle {
                            Layout.alignment: Qt.AlignTop
                            implicitWidth: 22; implicitHeight: 22; radius: 11
                            color: Tokens.withOpacity(root.accent, card.isPlaying ? Tokens.playingTopicTileAlpha : Tokens.symbolTileAlpha)
                            Text {
                                objectName: "topicNumber"
                                anchors.centerIn: parent
                                visible: card.badge === "number"
                                text: card.number
                                font.pixelSize: 10; font.weight: Font.DemiBold
                                color: root.accent
                            }
                            SymbolIcon {
                                anchors.centerIn: parent
                                visible: card.badge !== "number"
                                width: 9; height: 9; pointSize: 9
                                name: card.badge === "bookmark" ? "bookmark.fill" : "text.alignleft"
                                color: root.accent
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 3
                            Text {
                                objectName: "topicTitle"
                                Layout.fillWidth: true
                                text: card.title
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: card.isOpen ? 1000 : 2
                                elide: Text.ElideRight
                                font.pixelSize: 13; font.weight: Font.DemiBold
                                color: Tokens.dockText
                            }
                            RowLayout {
                                visible: card.detail.length > 0
                                spacing: 5
                                SymbolIcon {
                                    visible: card.isPlaying
                                    width: 8; height: 8; pointSize: 8
                                    name: "waveform"
                                    color: root.accent
                                }
                                Text {
                                    objectName: "topicDetail"
                                    text: card.detail
                                    textFormat: Text.PlainText
                                    maximumLineCount: 1
                                    font.pixelSize: 10
                                    color: Tokens.dockSecondary
                                }
                            }
                        }
                        SymbolIcon {
                            width: 9; height: 9; pointSize: 9
                            name: "chevron.down"
                            rotation: card.isOpen ? 180 : 0
                            color: Tokens.dockSecondary
                        }
                    }
                }
                ColumnLayout {
                    visible: card.isOpen
                    Layout.fillWidth: true
                    Layout.leftMargin: 32
                    spacing: 9
                    Repeater {
                        model: card.isOpen ? card.points : []
                        MeetingInsightRow {
                            required property var modelData
                            Layout.fillWidth: true
                            store: root.store
                            meetingId: root.meetingId
                            text: modelData.text
                            segmentIDs: modelData.segmentIDs
                        }
                    }
                }
            }
        }
    }
}
