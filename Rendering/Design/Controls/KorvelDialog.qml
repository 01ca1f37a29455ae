import QtQuick
import QtQuick.Templates as T
import Korvel.Rendering.Design.Controls
import Korvel.Rendering.Design.Surfaces
import Korvel.Rendering.Design.Tokens

// A small modal dialog of Korvel's dark design, centred in its window whatever the desktop's
// palette: the title, an optional message, the content (a field, as a rule), then Cancel and
// the accept button, enabled while `canAccept` holds. Escape, a press outside and Cancel
// close it unaccepted.
T.Dialog {
    id: dialog
    property string message
    property string acceptTitle
    property bool canAccept: true
    // A dialog's items leave the item tree: the accent of the view that opens it is handed over.
    property color accent: Tokens.dockMint

    // Accepts when allowed: for a field's Return key.
    function acceptIfAllowed() {
        if (canAccept)
            accept()
    }
    Component.onCompleted: contentItem.Korvlet.accent = Qt.binding(() => dialog.accent)

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    width: 280
    margins: 8
    padding: 16
    topPadding: 0
    bottomPadding: 0
    spacing: 12
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding,
                            implicitHeaderWidth, implicitFooterWidth)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding
                             + (implicitHeaderHeight > 0 ? implicitHeaderHeight + spacing : 0)
                             + (implicitFooterHeight > 0 ? implicitFooterHeight + spacing : 0))

    background: KorvelPopupCard {
        radius: 12
        color: Tokens.dockSurface
    }
    header: Column {
        topPadding: 16
        leftPadding: 16
        rightPadding: 16
        spacing: 6
        Text {
            objectName: "dialogTitle"
            width: parent.width - parent.leftPadding - parent.rightPadding
            text: dialog.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: Tokens.dockText
        }
        Text {
            objectName: "dialogMessage"
            visible: dialog.message.length > 0
            width: parent.width - parent.leftPadding - parent.rightPadding
            text: dialog.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: Tokens.dockSecondary
        }
    }
    footer: Item {
        implicitHeight: buttons.implicitHeight + 16
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 16
            spacing: 8
            KorvelFormButton {
                objectName: "dialogCancelButton"
                title: qsTr("Cancel")
                onClicked: dialog.reject()
            }
            KorvelFormButton {
                objectName: "dialogAcceptButton"
                title: dialog.acceptTitle
                prominent: true
                accent: dialog.accent
                enabled: dialog.canAccept
                onClicked: dialog.accept()
            }
        }
    }
    // Nothing dims: the rail's window is larger than the panel it shows.
    T.Overlay.modal: Item {}
}
