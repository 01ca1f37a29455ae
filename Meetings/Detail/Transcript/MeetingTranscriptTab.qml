import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Meetings.Detail.Transcript
import Korvel.Meetings.Detail.Common

// The Transcript tab: the Clean/Original switch with its caption and one row per speaker turn,
// each with the speaker's menu, a mark for marked moments, the time that plays the passage and
// the turn's text, whose segments play the meeting from there. Without segments, one line, or
// nothing while the meeting is processed. Rows are built as the list scrolls to them.
Item {
    id: root
    property MeetingDetailModel detail
    // The list scrolls within this height.
    property real maximumListHeight: 520
    readonly property alias transcript: transcriptModel
    readonly property color accent: Korvlet.accent

    implicitHeight: transcriptModel.hasTranscript ? content.implicitHeight : emptyText.implicitHeight

    MeetingTranscriptModel {
        id: transcriptModel
        detail: root.detail
        accent: root.accent
        linkColor: Tokens.dockText
    }

    Text {
        id: emptyText
        objectName: "transcriptEmptyText"
        visible: !transcriptModel.hasTranscript && text.length > 0
        width: root.width
        text: transcriptModel.emptyText
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Tokens.dockSecondary
    }

    Column {
        id: content
        visible: transcriptModel.hasTranscript
        width: root.width
        spacing: 10

        Item {
            width: parent.width
            implicitHeight: Math.max(caption.implicitHeight, wording.implicitHeight)
            Text {
                id: caption
                objectName: "transcriptCaption"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - wording.width - 6
                text: transcriptModel.caption
                elide: Text.ElideRight
                font.pixelSize: 10
                color: Tokens.dockSecondary
            }
            Rectangle {
                id: wording
                objectName: "wordingSwitch"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: wordingButtons.implicitWidth + 4
                implicitHeight: wordingButtons.implicitHeight + 4
                width: implicitWidth; height: implicitHeight
                radius: 7
                color: Tokens.chipFill
                Accessible.role: Accessible.PageTabList
                Accessible.name: qsTr("Transcript wording")
                Row {
                    id: wordingButtons
                    x: 2; y: 2
                    spacing: 2
                    Repeater {
                        model: [ { title: qsTr("Clean"), original: false, name: "cleanButton" },
                                 { title: qsTr("Original"), original: true, name: "originalButton" } ]
                        delegate: KorvelButton {
                            id: choice
                            required property var modelData
                            readonly property bool selected: transcriptModel.showsOriginal === modelData.original
                            objectName: modelData.name
                            implicitHeight: 22
                            leftPadding: 10; rightPadding: 10
                            Accessible.role: Accessible.PageTab
                            Accessible.selected: selected
                            onClicked: transcriptModel.showsOriginal = modelData.original
                            background: Rectangle { radius: 5; color: Tokens.withOpacity(Tokens.selectedChoiceFill, choice.selected ? 1 : 0) }
                            contentItem: Text {
                                verticalAlignment: Text.AlignVCenter
                                text: choice.modelData.title
                                font.pixelSize: 11; font.weight: Font.Medium
                                color: choice.selected ? Tokens.dockText : Tokens.dockSecondary
                            }
                        }
                    }
                }
            }
        }

        ListView {
            id: turnList
            objectName: "turnList"
            x: -8
            width: parent.width + 16
            height: Math.min(contentHeight, root.maximumListHeight)
            clip: true
            spacing: 8
            boundsBehavior: Flickable.StopAtBounds
            model: transcriptModel
            ScrollBar.vertical: ScrollBar { policy: turnList.contentHeight > turnList.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }
            delegate: MeetingTranscriptRow {
                width: turnList.width
                detail: root.detail
                transcript: transcriptModel
            }
        }
    }
}
