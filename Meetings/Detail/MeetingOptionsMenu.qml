import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Meetings.Views
import Korvel.Meetings.Detail
import Korvel.Meetings.Detail.Common
import Korvel.Meetings.Detail.Spelling

// The ellipsis at the end of the playback row: share, copy and export the notes, copy the
// transcript, correct a spelling (in a popover above the button), rewrite the notes in another
// style, and ask for the deletion the detail view confirms.
KorvelButton {
    id: root
    property MeetingDetailModel detail
    readonly property alias options: optionsModel
    readonly property alias menu: menu

    objectName: "optionsButton"
    Accessible.name: qsTr("Meeting options")
    onClicked: {
        optionsModel.refresh()
        menu.popup(root, 0, root.height)
    }
    contentItem: Item {
        implicitWidth: 24; implicitHeight: 28
        SymbolIcon {
            anchors.centerIn: parent
            width: 14; height: 14; pointSize: 14
            name: "ellipsis"
            color: Tokens.dockSecondary
        }
    }

    MeetingOptionsMenuModel { id: optionsModel; detail: root.detail }

    KorvelMenu {
        id: menu
        objectName: "optionsMenu"
        KorvelMenuItem {
            objectName: "shareNotesItem"
            visible: optionsModel.showsNotesItems
            height: visible ? implicitHeight : 0
            text: qsTr("Share notes…")
            icon.name: "arrow.up.forward"
            onTriggered: optionsModel.shareNotes()
        }
        KorvelMenuItem {
            objectName: "copyNotesItem"
            visible: optionsModel.showsNotesItems
            height: visible ? implicitHeight : 0
            text: qsTr("Copy notes")
            onTriggered: optionsModel.copyNotes()
        }
        KorvelMenuItem {
            objectName: "copyTranscriptItem"
            enabled: optionsModel.canCopyTranscript
            text: qsTr("Copy transcript")
            onTriggered: optionsModel.copyTranscript()
        }
        KorvelMenuItem {
            objectName: "exportItem"
            text: qsTr("Export as Markdown…")
            onTriggered: optionsModel.exportNotes()
        }
        KorvelMenuSeparator { visible: optionsModel.showsCorrectSpelling; height: visible ? implicitHeight : 0 }
        KorvelMenuItem {
            objectName: "correctSpellingItem"
            visible: optionsModel.showsCorrectSpelling
            height: visible ? implicitHeight : 0
            enabled: optionsModel.canCorrectSpelling
            text: qsTr("Correct a spelling…")
            onTriggered: optionsModel.beginSpelling()
        }
        KorvelMenu {
            id: rewriteMenu
            objectName: "rewriteMenu"
            title: qsTr("Rewrite notes as")
            enabled: optionsModel.canRewrite
            // Why notes cannot be written now; the styles below wait for it.
            KorvelMenuItem {
                id: blockedItem
                objectName: "rewriteBlockedItem"
                visible: optionsModel.rewriteBlockedText.length > 0
                height: visible ? implicitHeight : 0
                enabled: false
                text: optionsModel.rewriteBlockedText
                contentItem: Text {
                    text: blockedItem.text
                    font: blockedItem.font
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Tokens.dockSecondary
                }
            }
            Instantiator {
                model: optionsModel.noteTemplates
                delegate: KorvelMenuItem {
                    id: templateItem
                    objectName: "noteTemplateItem"
                    required property string title
                    required property bool isCurrent
                    required property int index
                    enabled: optionsModel.rewriteBlockedText.length === 0
                    text: title
                    icon.name: isCurrent ? "checkmark" : ""
                    onTriggered: optionsModel.rewrite(templateItem.index)
                }
                onObjectAdded: (index, object) => rewriteMenu.insertItem(index + 1, object)
                onObjectRemoved: (index, object) => rewriteMenu.removeItem(object)
            }
        }
        KorvelMenuSeparator {}
        KorvelMenuItem {
            id: deleteItem
            objectName: "deleteItem"
            enabled: optionsModel.canDelete
            text: qsTr("Delete…")
            onTriggered: optionsModel.requestDelete()
            contentItem: Text {
                text: deleteItem.text
                font: deleteItem.font
                opacity: deleteItem.enabled ? 1 : Tokens.disabledControlOpacity
                color: Tokens.dockCoral
            }
        }
        // The submenu's own item follows the transcript's presence.
        Component.onCompleted: {
            for (let i = 0; i < count; ++i) {
                const item = itemAt(i)
                if (item && item.subMenu === rewriteMenu) {
                    item.objectName = "rewriteItem"
                    item.visible = Qt.binding(() => optionsModel.showsRewrite)
                    item.height = Qt.binding(() => item.visible ? item.implicitHeight : 0)
                }
            }
        }
    }

    MeetingSpellingPopover {
        objectName: "menuSpellingPopover"
        // Placed by its ideal size: the popup shrinks itself to fit the window, which must
        // not move it again.
        x: root.width - implicitWidth
        y: -implicitHeight - 6
        shown: root.detail !== null && root.detail.correctsSpellingFromMenu
        defaults: root.detail ? root.detail.defaults : null
        onSaved: (heard, term, remember) => optionsModel.saveSpelling(heard, term, remember)
        onCancelled: optionsModel.cancelSpelling()
    }
}
