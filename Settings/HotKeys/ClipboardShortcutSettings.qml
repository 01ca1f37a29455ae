import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design

// One global hot key in the settings: its combination on a capsule button that records a
// new one. While recording, an invisible key recorder holds the focus: Escape cancels,
// Backspace or Delete clears, a combination with Ctrl, Alt or Super is saved, anything else
// is ignored; losing the focus or leaving the screen cancels.
Item {
    id: row
    required property var controller // ClipboardShortcutController
    property string title
    property string detail

    readonly property string caption: controller.errorMessage !== "" ? controller.errorMessage : detail
    implicitWidth: 360
    implicitHeight: Math.max(44, content.implicitHeight + 16)

    Column {
        id: content
        x: 14
        y: 8
        width: row.width - 28
        spacing: 8

        Item {
            width: parent.width
            height: Math.max(titleText.implicitHeight, button.implicitHeight)
            Text {
                id: titleText
                anchors.left: parent.left
                anchors.right: button.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: row.title
                elide: Text.ElideRight
                color: Tokens.dockText
                font.pixelSize: KorvelSettingsTheme.fontSize
            }
            KorvelSettingsPressStyle {
                id: button
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitHeight: 28
                leftPadding: 12
                rightPadding: 12
                contentItem: Text {
                    text: row.controller.isRecording ? qsTr("Press shortcut…")
                        : row.controller.hasShortcut ? row.controller.label : qsTr("Set shortcut")
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: row.controller.isRecording ? KorvelSettingsTheme.accent : Tokens.dockText
                    verticalAlignment: Text.AlignVCenter
                    Behavior on color { enabled: !Tokens.reducesMotion; KorvelSettingsSpring { spring: "control" } }
                }
                background: Rectangle {
                    radius: height / 2
                    color: KorvelSettingsTheme.selectedSurface
                    border.width: 0.75
                    border.color: KorvelSettingsTheme.border
                }
                ToolTip.visible: hovered
                ToolTip.delay: Tokens.helpDelayMilliseconds
                ToolTip.text: qsTr("Use Ctrl, Alt or Super with a key. Escape cancels; Backspace clears the shortcut.")
                Accessible.name: row.title + qsTr(" shortcut")
                Accessible.description: row.controller.hasShortcut ? row.controller.label
                    //: No keyboard shortcut is set
                    : qsTr("None")
                onClicked: row.controller.isRecording ? row.controller.cancelRecording()
                                                      : row.controller.beginRecording()
            }
        }

        Text {
            visible: row.caption !== ""
            width: parent.width
            wrapMode: Text.WordWrap
            text: row.caption
            font.pixelSize: 10
            color: row.controller.errorMessage !== "" ? Tokens.dockCoral : Tokens.dockSecondary
        }
    }

    Item {
        id: recorder
        objectName: "keyRecorder"
        Keys.onPressed: (event) => {
            event.accepted = true
            if (event.key === Qt.Key_Escape)
                row.controller.cancelRecording()
            else if (event.key === Qt.Key_Backspace || event.key === Qt.Key_Delete)
                row.controller.clearShortcut()
            else
                row.controller.capture(event.nativeScanCode, event.modifiers)
        }
        onActiveFocusChanged: {
            if (!activeFocus && row.controller.isRecording)
                row.controller.cancelRecording()
        }
    }

    Connections {
        target: row.controller
        function onIsRecordingChanged() {
            if (row.controller.isRecording)
                recorder.forceActiveFocus()
            else if (recorder.activeFocus)
                button.forceActiveFocus(Qt.TabFocusReason) // the keyboard goes on from the button
        }
    }
    onVisibleChanged: if (!visible && controller.isRecording) controller.cancelRecording()
    Component.onDestruction: if (controller.isRecording) controller.cancelRecording()
}
