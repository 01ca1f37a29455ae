import QtQuick
import QtQuick.Controls
import Qt.labs.platform as Platform
import Korvel.Rendering.Design

// A 20 pt round colour well: it shows `color` and opens a colour dialog, the desktop's or else
// Qt's own widget dialog in a window of its own (Qt Quick's draws its picker with a shader,
// which the software scene graph leaves blank). Every colour the user picks there is reported
// at once through previewed(), for the owner to show; OK reports the last through picked(), for
// the owner to store, and Cancel through cancelled(), for the owner to put the colour back.
// `title` is its accessible name, tooltip and the dialog's title. Disabled, it draws at 40 %
// and opens nothing.
Item {
    id: well
    property string title
    property color color: "transparent"
    signal previewed(color color)
    signal picked(color color)
    signal cancelled()

    implicitWidth: 20
    implicitHeight: 20
    activeFocusOnTab: true
    opacity: enabled ? 1 : KorvelSettingsTheme.disabledOpacity

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: well.open()

    // From the dialog's opening until its answer, every colour it selects is a preview; the
    // selection set while it opens is not.
    property bool picking: false
    function open() {
        if (!enabled || dialog.visible)
            return
        picking = false
        dialog.color = well.color
        dialog.currentColor = well.color
        dialog.open()
        picking = dialog.visible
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

    Platform.ColorDialog {
        id: dialog
        objectName: "iconColorDialog"
        title: well.title
        // Made inside a list's row, the dialog had no window yet when it was completed.
        parentWindow: well.Window.window
        onCurrentColorChanged: if (well.picking) well.previewed(currentColor)
        onAccepted: {
            well.picking = false
            well.picked(color)
        }
        onRejected: {
            well.picking = false
            well.cancelled()
        }
    }
}
