import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Meetings.Questions

// The state of a question asked in the meeting search window: nothing while idle, a
// progress line while answering, the answer with its numbered sources, or why there is
// none, with the meetings that hold the question's words when there is no model to answer. A source row hands its position to `open`; the close button clears the model.
Item {
    id: root
    property QtObject model
    property color accent: Korvlet.accent
    signal open(int index)

    readonly property string stateName: root.model ? root.model.stateName : "idle"

    // A message without an answer: the failure, or the meetings found without a model.
    readonly property bool showsMessage: stateName === "failed" || stateName === "searched"

    // Sources: the answer's, or the meetings holding the question's words.
    readonly property bool showsSources: stateName === "answered" || stateName === "searched"

    visible: root.stateName !== "idle"
    implicitWidth: 360
    implicitHeight: root.stateName !== "idle" ? content.implicitHeight + 32 : 0

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Tokens.withAlpha(root.accent, Tokens.accentCardAlpha)
        border.color: Tokens.withAlpha(root.accent, Tokens.accentBorderAlpha)
        border.width: 0.75
    }

    Column {
        id: content
        x: 16
        y: 16
        width: root.width - 32
        spacing: 11

        Item {
            width: parent.width
            height: Math.max(questionText.implicitHeight, 22)
            SymbolIcon {
                x: 0
                y: questionText.y + questionText.baselineOffset - 10
                width: 11; height: 11; pointSize: 11
                name: "sparkles"
                color: root.accent
            }
            Text {
                id: questionText
                objectName: "answerQuestion"
                x: 19
                y: 2
                width: parent.width - x - 6 - 22
                text: root.model ? root.model.question : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                font.weight: Font.Medium
                color: Tokens.dockText
            }
            KorvelButton {
                objectName: "closeAnswer"
                anchors.right: parent.right
                width: 22; height: 22
                Accessible.name: qsTr("Close answer")
                contentItem: Item {
                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 9; height: 9; pointSize: 9
                        name: "xmark"
                        color: Tokens.dockSecondary
                    }
                }
                onClicked: root.model.clear()
            }
        }

        Row {
            objectName: "answerProgress"
            visible: root.stateName === "answering"
            spacing: 9
            DockSpinner {
                width: 16; height: 16
                scale: 0.8
                running: parent.visible
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Reading your meetings…")
                font.pixelSize: 12
                color: Tokens.dockSecondary
            }
        }

        Column {
            objectName: "answerFailure"
            visible: root.showsMessage
            width: parent.width
            spacing: 10
            Text {
                objectName: "answerMessage"
                width: parent.width
                text: root.model ? root.model.message : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: root.stateName === "failed" ? Tokens.dockCoral : Tokens.dockSecondary
            }
            KorvelButton {
                objectName: "answerSettingsLink"
                Accessible.name: qsTr("Turn on the local language model…")
                // Read again whenever the card shows another state or its window comes back; both
                // are read in the condition, so the binding follows them when compiled.
                visible: root.showsMessage && Window.active !== undefined && root.model.showsSettingsLink()
                contentItem: Text {
                    text: qsTr("Turn on the local language model…")
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: root.accent
                }
                onClicked: root.model.openSettings()
            }
        }

        Column {
            objectName: "answerContent"
            visible: root.showsSources
            width: parent.width
            spacing: 12
            TextEdit {
                objectName: "answerText"
                visible: text.length > 0
                width: parent.width
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                text: root.model ? root.model.answerText : ""
                font.pixelSize: 13
                color: root.model && root.model.isUnanswered ? Tokens.dockSecondary : Tokens.dockText
            }
            Column {
                id: sourceColumn
                visible: sourceRows.count > 0
                width: parent.width
                spacing: 6
                Repeater {
                    id: sourceRows
                    model: root.model && root.showsSources
                           ? root.model.sources : null
                    delegate: KorvelButton {
                        id: row
                        required property string number
                        required property string title
                        required property string quote
                        required property string accessibleName
                        required property int index
                        objectName: "answerSource"
                        width: sourceColumn.width
                        Accessible.name: row.accessibleName
                        contentItem: Item {
                            implicitHeight: rowText.implicitHeight + 14
                            Rectangle {
                                anchors.fill: parent
                                radius: 9
                                color: Tokens.subtleFill
                            }
                            Rectangle {
                                x: 9
                                y: 7 + titleText.baselineOffset - 12
                                width: 16; height: 16; radius: 8
                                color: Tokens.withAlpha(root.accent, Tokens.accentBadgeAlpha)
                                Text {
                                    anchors.centerIn: parent
                                    text: row.number
                                    font.pixelSize: 10
                                    font.weight: Font.DemiBold
                                    color: root.accent
                                }
                            }
                            Column {
                                id: rowText
                                x: 33
                                y: 7
                                width: parent.width - x - 9 - 17
                                spacing: 2
                                Text {
                                    id: titleText
                                    objectName: "answerSourceTitle"
                                    width: parent.width
                                    text: row.title
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.pixelSize: 11
                                    font.weight: Font.Medium
                                    color: Tokens.dockText
                                }
                                Text {
                                    width: parent.width
                                    text: row.quote
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    font.pixelSize: 11
                                    color: Tokens.dockSecondary
                                }
                            }
                            SymbolIcon {
                                anchors.right: parent.right
                                anchors.rightMargin: 9
                                y: 7 + titleText.baselineOffset - 8
                                width: 9; height: 9; pointSize: 9
                                name: "arrow.up.right"
                                color: Tokens.dockSecondary
                            }
                        }
                        onClicked: root.open(row.index)
                    }
                }
            }
        }

        Text {
            objectName: "answerFootnote"
            visible: root.stateName === "answered"
            width: parent.width
            text: qsTr("Answered from your saved meetings. Check the sources.")
            wrapMode: Text.Wrap
            font.pixelSize: 10
            color: Tokens.dockSecondary
        }
    }
}
