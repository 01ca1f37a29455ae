import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Korvel.Rendering.Design

// A 20 pt round colour well: it shows `color` and opens a colour dialog; every colour the
// user picks there is reported at once through picked() for the owner to store. `title` is
// its accessible name and tooltip. Disabled, it draws at 40 % and opens nothing.
Item {
    id: well
    property string title
    property color color: "transparent"
    signal picked(color color)

    implicitWidth: 20
    implicitHeight: 20
    activeFocusOnTab: true
    opacity: enabled ? 1 : KorvelSettingsTheme.disabledOpacity

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: well.open()

    // From opening until the dialog is answered, every colour it selects is a pick.
    property bool picking: false
    function open() {
        if (!enabled)
            return
        picking = false
        dialog.selectedColor = well.color
        picking = true
        dialog.open()
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return) {
            well.open()
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: well.color
        border.width: 0.75
        border.color: Tokens.colorWellBorder
    }
    FocusRing {
        radius: width / 2
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: well.open()
    }
    ToolTip.text: title
    ToolTip.visible: area.containsMouse && title.length > 0
    ToolTip.delay: Tokens.helpDelayMilliseconds

    ColorDialog {
        id: dialog
        objectName: "iconColorDialog"
        title: well.title
        onSelectedColorChanged: if (well.picking) well.picked(selectedColor)
        onAccepted: {
            well.picked(selectedColor)
            well.picking = false
        }
        onRejected: well.picking = false
    }
}
