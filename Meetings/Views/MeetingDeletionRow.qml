import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Meetings.Views

// Wraps a meeting row with swipe-to-delete (only while the meeting can be deleted), a
// context menu and the deletion dialog. `ask()` is the content's delete action; every way
// in only opens the dialog. The row takes no input while its deletion runs.
SwipeDeleteRow {
    id: root
    property QtObject store
    property string meetingId
    readonly property alias deletion: deletionModel
    readonly property alias confirmation: confirmation
    // The context menu, for the content's keys.
    readonly property alias menu: rowMenu

    function ask() {
        if (deletionModel.canDelete)
            confirmation.open()
    }

    itemId: meetingId
    swipeEnabled: deletionModel.canDelete
    enabled: !deletionModel.isDeleting
    opacity: enabled ? 1 : Tokens.disabledRowOpacity
    onDeleted: ask()

    MeetingDeletionModel { id: deletionModel; store: root.store; meetingId: root.meetingId }
    MeetingDeletionConfirmation { id: confirmation; deletion: deletionModel }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: rowMenu.popup()
    }
    KorvelMenu {
        id: rowMenu
        KorvelMenuItem {
            objectName: "deleteMenuItem"
            text: qsTr("Delete…")
            enabled: deletionModel.canDelete
            onTriggered: root.ask()
        }
    }
}
