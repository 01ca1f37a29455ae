import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Meetings.Views

// The small trash button at the end of a meeting row; a spinner while the meeting is being
// deleted. It runs the given action, which opens the deletion dialog. Its focus ring lies
// inside it: the row's trailing edge, where it sits, clips.
KorvelButton {
    id: root
    required property MeetingDeletionModel deletion

    focusInset: 0
    enabled: deletion.canDelete
    Accessible.name: deletion.buttonLabel
    ToolTip.visible: hovered
    ToolTip.delay: Tokens.helpDelayMilliseconds
    ToolTip.text: deletion.buttonHelp
    contentItem: Item {
        implicitWidth: 27; implicitHeight: 27
        opacity: root.enabled || root.deletion.isDeleting ? 1 : Tokens.disabledControlOpacity
        DockSpinner {
            objectName: "deletingIndicator"
            visible: root.deletion.isDeleting
            running: visible
            anchors.centerIn: parent
            width: 14; height: 14
        }
        SymbolIcon {
            visible: !root.deletion.isDeleting
            anchors.centerIn: parent
            width: 11; height: 11; pointSize: 11
            name: "trash"
            color: Tokens.dockSecondary
        }
    }
}
