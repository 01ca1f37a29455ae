import QtQuick
import Korvel.Rendering.Design
import Korvel.Meetings.Brief

// The panel "Notes from the last meeting" in an event card: when the previous meeting of the
// series took place, its points, the series' open action items that can be ticked off, and a
// link that opens the previous meeting. `brief` is a MeetingBrief from its host; `store` is
// used only to tick off an item.
Item {
    id: root
    property QtObject store
    property var brief
    readonly property color accent: Korvlet.accent

    MeetingBriefModel { id: briefModel; store: root.store; brief: root.brief }

    implicitWidth: 320
    implicitHeight: content.implicitHeight + 26
    Accessible.role: Accessible.Grouping
    Accessible.name: briefModel.panelLabel

    Rectangle { anchors.fill: parent; radius: 12; color: Tokens.cardFill }

    Column {
        id: content
        x: 13; y: 13
        width: root.width - 26
        spacing: 11

        Item {
            width: parent.width
            height: Math.max(headingRow.height, openNotesButton.height)
            Row {
                id: headingRow
                anchors.verticalCenter: parent.verticalCenter
                SymbolIcon {
                    anchors.verticalCenter: headingText.verticalCenter
                    width: 12; height: 12; pointSize: 12
                    name: "clock.arrow.circlepath"
                    color: root.accent
                }
                Item { width: 5; height: 1 }
                Text {
                    id: headingText
                    text: briefModel.heading
                    font.pixelSize: 12; font.weight: Font.DemiBold
                    color: root.accent
                }
                Item { width: 8; height: 1 }
                Text {
                    objectName: "briefRelativeDate"
                    anchors.baseline: headingText.baseline
                    width: Math.min(implicitWidth, content.width - headingText.width - 25 - 6 - openNotesButton.width)
                    elide: Text.ElideRight
                    text: briefModel.relativeDate
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: Tokens.dockSecondary
                }
            }
            KorvelButton {
                id: openNotesButton
                objectName: "briefOpenNotesButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: briefModel.openNotesLabel
                onClicked: briefModel.openNotes()
                contentItem: Text {
                    text: briefModel.openNotesLabel
                    font.pixelSize: 11; font.weight: Font.Medium
                    color: root.accent
                }
            }
        }

        Text {
            objectName: "briefTranscriptText"
            visible: text !== ""
            width: parent.width
            text: briefModel.transcriptText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Tokens.dockSecondary
        }

        Repeater {
            model: briefModel.points
            Item {
                id: pointRow
                required property string text
                width: content.width
                height: pointText.height
                Rectangle {
                    x: 0
                    y: pointText.baselineOffset - height - 2
                    width: 3.5; height: 3.5; radius: 1.75
                    color: Tokens.withOpacity(Tokens.dockSecondary, Tokens.bulletDotAlpha)
                }
                Text {
                    id: pointText
                    objectName: "briefPoint"
                    x: 3.5 + 7
                    width: parent.width - x
                    text: pointRow.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.ceil(fontMetrics.height) + 3
                    font.pixelSize: 12
                    color: Tokens.dockText
                }
            }
        }

        Column {
            visible: briefModel.openActions.count > 0
            width: parent.width
            topPadding: 2
            spacing: 8
            Text {
                text: briefModel.stillOpenCaption
                font.pixelSize: 10; font.weight: Font.DemiBold
                font.capitalization: Font.AllUppercase
                font.letterSpacing: 0.6
                color: Tokens.dockSecondary
            }
            Repeater {
                model: briefModel.openActions
                Row {
                    id: actionRow
                    required property string text
                    required property string detail
                    required property string completeLabel
                    required property int index
                    spacing: 8
                    KorvelButton {
                        objectName: "briefCompleteButton"
                        Accessible.name: actionRow.completeLabel
                        onClicked: briefModel.complete(actionRow.index)
                        contentItem: Item {
                            implicitWidth: 17; implicitHeight: 17
                            SymbolIcon {
                                anchors.centerIn: parent
                                width: 14; height: 14; pointSize: 14
                                name: "circle"
                                color: Tokens.dockSecondary
                            }
                        }
                    }
                    Column {
                        width: content.width - 17 - 8
                        spacing: 2
                        Text {
                            objectName: "briefActionText"
                            width: parent.width
                            text: actionRow.text
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            lineHeightMode: Text.FixedHeight
                            lineHeight: Math.ceil(fontMetrics.height) + 3
                            font.pixelSize: 12
                            color: Tokens.dockText
                        }
                        Text {
                            objectName: "briefActionDetail"
                            visible: text !== ""
                            width: parent.width
                            text: actionRow.detail
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 10
                            color: Tokens.dockSecondary
                        }
                    }
                }
            }
        }
    }

    FontMetrics { id: fontMetrics; font.pixelSize: 12 }
}
