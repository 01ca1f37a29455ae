import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Korvel.Rendering.Design
import Korvel.Meetings.Views

// The dialog that confirms a deletion: the title always shown, the recording-only choice
// only while the store allows it, the whole deletion, and Cancel. Its choices and message
// follow the store while it is open; any choice closes it. It opens with the keys on Cancel.
Popup {
    id: root
    required property MeetingDeletionModel deletion

    modal: true
    focus: true
    // Below the view it belongs to, kept inside the window.
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height + 4 : 0
    margins: 8
    width: 300
    padding: 18
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { radius: 14; color: Tokens.dialogSurface; border.color: Tokens.cardBorder }
    // Nothing dims: the rail's window is larger than the panel it shows.
    T.Overlay.modal: Item {}
    readonly property FocusReturn focusReturn: FocusReturn { popup: root }

    contentItem: Column {
        spacing: 12
        Text {
            objectName: "deletionTitle"
            width: parent.width
            text: root.deletion.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13; font.weight: Font.DemiBold
            color: Tokens.dockText
        }
        Text {
            objectName: "deletionMessage"
            width: parent.width
            text: root.deletion.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: Tokens.dockSecondary
        }
        Repeater {
            model: [
                { name: "deleteRecordingOnly", text: qsTr("Delete recording only"), destructive: true },
                { name: "deleteMeetingAndNotes", text: qsTr("Delete meeting and notes"), destructive: true },
                { name: "cancelDeletion", text: qsTr("Cancel"), destructive: false }
            ]
            KorvelButton {
                id: choice
                required property var modelData
                objectName: modelData.name
                visible: modelData.name !== "deleteRecordingOnly" || root.deletion.canDeleteRecording
                enabled: modelData.name !== "deleteMeetingAndNotes" || root.deletion.canDelete
                width: parent.width
                implicitHeight: 30
                Accessible.name: modelData.text
                Connections {
                    target: root
                    enabled: choice.modelData.name === "cancelDeletion"
                    function onOpened() { choice.forceActiveFocus(Qt.TabFocusReason) }
                }
                background: Rectangle {
                    radius: 8
                    color: choice.modelData.destructive ? (choice.down ? Tokens.destructiveFillPressed : Tokens.destructiveFill)
                                                        : (choice.down ? Tokens.pressedFill : Tokens.raisedFill)
                }
                contentItem: Text {
                    text: choice.modelData.text
                    opacity: choice.enabled ? 1 : Tokens.disabledControlOpacity
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 12; font.weight: Font.Medium
                    color: choice.modelData.destructive ? Tokens.dockCoral : Tokens.dockText
                }
                onClicked: {
                    root.close()
                    if (modelData.name === "deleteRecordingOnly")
                        root.deletion.deleteRecording()
                    else if (modelData.name === "deleteMeetingAndNotes")
                        root.deletion.deleteMeeting()
                }
            }
        }
    }
}
