import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Modules.Recorder

// One recording: back to the library, header, playback slider and the transcript, as
// passages that follow playback, plain text, progress or the speech model's block.
Column {
    id: root
    property RecorderPanel panel
    property color accent
    readonly property var detail: panel ? panel.detail : null
    readonly property var row: panel ? panel.detailRow : null
    spacing: 22

    function passageItem(index) {
        return passages.itemAt(index)
    }

    KorvelButton {
        Accessible.name: qsTr("Back to Library")
        onClicked: root.panel.closeDetail()
        contentItem: Row {
            spacing: 4
            SymbolIcon { anchors.verticalCenter: parent.verticalCenter; width: 12; height: 12; pointSize: 12; name: "chevron.left"; color: Tokens.dockSecondary }
            Text { text: qsTr("Library"); font.pixelSize: 12; font.weight: Font.Medium; color: Tokens.dockSecondary }
        }
    }

    Row {
        width: parent.width
        spacing: 14
        RecorderPlayButton { row: root.row; panel: root.panel }
        RecorderMetadata { width: parent.width - 52; row: root.row }
    }

    Column {
        width: parent.width
        spacing: 5
        Slider {
            id: slider
            width: parent.width
            from: 0
            to: root.detail ? root.detail.sliderMaximum : 1
            value: root.detail ? root.detail.position : 0
            enabled: root.detail ? root.detail.sliderEnabled : false
            Accessible.name: qsTr("Playback position")
            Accessible.description: root.detail ? root.detail.positionText + qsTr(" of ") + root.detail.durationText : ""
            onMoved: root.panel.seek(root.detail.id, value)
            palette.highlight: root.accent
            FocusRing { radius: 6 }
        }
        Item {
            width: parent.width
            height: positionText.implicitHeight
            Text { id: positionText; text: root.detail ? root.detail.positionText : ""; font.pixelSize: 10; font.family: "monospace"; color: Tokens.dockSecondary }
            Text { anchors.right: parent.right; text: root.detail ? root.detail.durationText : ""; font.pixelSize: 10; font.family: "monospace"; color: Tokens.dockSecondary }
        }
    }

    Rectangle { width: parent.width; height: 1; color: Tokens.separator }

    Text {
        visible: root.detail ? root.detail.libraryError.length > 0 : false
        width: parent.width
        text: root.detail ? root.detail.libraryError : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Tokens.dockCoral
    }

    Row {
        visible: root.detail ? root.detail.transcriptState === "transcribing" : false
        spacing: 8
        DockSpinner { width: 14; height: 14; running: parent.visible; anchors.verticalCenter: parent.verticalCenter }
        Text { text: qsTr("Transcribing on this computer…"); font.pixelSize: 12; color: Tokens.dockSecondary }
    }

    Column {
        visible: root.detail ? root.detail.transcriptState === "none" : false
        width: parent.width
        spacing: 12
        Text { text: qsTr("No transcript yet"); font.pixelSize: 12; color: Tokens.dockSecondary }
        RecorderModelContent { width: parent.width; panel: root.panel; accent: root.accent }
    }

    Column {
        readonly property string transcriptState: root.detail ? root.detail.transcriptState : ""
        visible: transcriptState === "passages" || transcriptState === "plain"
        width: parent.width
        spacing: 14
        Item {
            width: parent.width
            height: copyButton.implicitHeight
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("TRANSCRIPT")
                font.pixelSize: 9; font.weight: Font.Medium; font.letterSpacing: 1.5
                color: Tokens.dockSecondary
            }
            KorvelButton {
                id: copyButton
                anchors.right: parent.right
                Accessible.name: qsTr("Copy transcript")
                onClicked: root.panel.copyTranscript()
                contentItem: Row {
                    spacing: 4
                    SymbolIcon { anchors.verticalCenter: parent.verticalCenter; width: 11; height: 11; pointSize: 11; name: "doc.on.doc"; color: Tokens.dockText }
                    Text { text: qsTr("Copy"); font.pixelSize: 11; font.weight: Font.Medium; color: Tokens.dockText }
                }
            }
        }
        // Only the passages in the panel's view are made.
        ViewportListView {
            id: passages
            visible: parent.transcriptState === "passages"
            x: -8
            width: parent.width + 16
            spacing: 4
            model: root.detail && root.detail.transcriptState === "passages" ? root.detail.passages : []
            delegate: KorvelButton {
                id: passage
                required property var modelData
                readonly property bool active: root.detail && root.detail.activePassage === modelData.index
                width: ListView.view.width
                enabled: root.detail ? root.detail.passagesEnabled : false
                objectName: "passage"
                Accessible.name: qsTr("Play from ") + modelData.startText + ": " + modelData.text
                onClicked: root.panel.playPassage(root.detail.id, modelData.index)
                RowKeys.menu: passageMenu
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: passageMenu.popup()
                }
                KorvelMenu {
                    id: passageMenu
                    KorvelMenuItem { text: qsTr("Copy passage"); onTriggered: root.panel.copyPassage(passage.modelData.index) }
                }
                background: Rectangle {
                    radius: 8
                    color: Tokens.withOpacity(root.accent, passage.active ? Tokens.playingPassageAlpha : 0)
                    Behavior on color { enabled: !Tokens.reducesMotion; ColorAnimation { duration: 200 } }
                }
                contentItem: Row {
                    padding: 8
                    spacing: 10
                    Text {
                        width: 34
                        text: passage.modelData.startText
                        font.pixelSize: 10; font.weight: Font.Medium; font.family: "monospace"
                        color: passage.active ? root.accent : Tokens.dockSecondary
                        topPadding: 3
                    }
                    Text {
                        width: passage.width - 16 - 44
                        text: passage.modelData.text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        lineHeight: 1.3
                        font.pixelSize: 14
                        color: Tokens.dockText
                    }
                }
            }
        }
        TextEdit {
            visible: parent.transcriptState === "plain"
            width: parent.width
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            text: root.detail ? root.detail.transcript : ""
            wrapMode: TextEdit.Wrap
            font.pixelSize: 14
            color: Tokens.dockText
        }
        Text {
            visible: parent.transcriptState === "plain"
            width: parent.width
            text: qsTr("This transcript has no timestamps. Transcribe it again to jump to a passage.")
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: Tokens.dockSecondary
        }
        RecorderModelContent {
            id: plainModelContent
            visible: parent.transcriptState === "plain" && plainModelContent.hasContent
            width: parent.width
            panel: root.panel
            accent: root.accent
        }
    }
}
