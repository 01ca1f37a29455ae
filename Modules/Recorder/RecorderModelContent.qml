import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Modules.Recorder

// The speech model's block: a transcribe button, the download offer, progress, a failure or
// a note, as the panel's `modelContent` says.
Item {
    id: root
    property RecorderPanel panel
    property color accent
    readonly property var content: panel ? panel.modelContent : ({})
    readonly property bool hasContent: content.kind !== undefined && content.kind.length > 0
    implicitHeight: visible ? column.implicitHeight : 0
    visible: hasContent

    Column {
        id: column
        width: root.width
        spacing: 9
        KorvelButton {
            visible: root.content.kind === "button"
            enabled: root.content.enabled === true
            Accessible.name: root.content.text || ""
            onClicked: root.panel.transcribeDetail()
            contentItem: Text {
                text: root.content.text || ""
                font.pixelSize: 12; font.weight: Font.Medium
                color: root.accent
                opacity: parent.enabled ? 1 : Tokens.disabledControlOpacity
            }
        }
        Item {
            visible: root.content.kind === "download"
            width: parent.width
            height: visible ? downloadText.implicitHeight : 0
            Column {
                id: downloadText
                spacing: 4
                Text { text: root.content.text || ""; font.pixelSize: 12; font.weight: Font.Medium; color: Tokens.dockText }
                Text { text: root.content.detail || ""; font.pixelSize: 10; color: Tokens.dockSecondary }
            }
            KorvelButton {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                ToolTip.visible: hovered
                ToolTip.delay: Tokens.helpDelayMilliseconds
                ToolTip.text: qsTr("Download the speech model for on-device transcription")
                Accessible.name: qsTr("Download")
                Accessible.description: ToolTip.text
                onClicked: root.panel.downloadModel()
                contentItem: Text { text: qsTr("Download"); font.pixelSize: 12; font.weight: Font.Medium; color: root.accent }
            }
        }
        Row {
            visible: root.content.kind === "progress"
            spacing: 8
            DockSpinner { width: 14; height: 14; running: parent.visible; anchors.verticalCenter: parent.verticalCenter }
            Text { text: root.content.text || ""; font.pixelSize: 11; color: Tokens.dockSecondary }
        }
        Text {
            visible: root.content.kind === "failure" || root.content.kind === "note"
            width: parent.width
            text: root.content.text || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: root.content.kind === "failure" ? Tokens.dockCoral : Tokens.dockSecondary
        }
    }
}
