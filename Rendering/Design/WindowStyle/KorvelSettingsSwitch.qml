import QtQuick
import Korvel.Rendering.Design.WindowStyle
import Korvel.Rendering.Design.Tokens
import Korvel.Rendering.Design.Controls

// The settings switch: a 28 × 16 capsule track with a squashing thumb in a 32 × 28 hit area.
// It shows `checked` and holds no copy of it: a click or Space (while enabled) emits
// toggled() with the new value for the owner to store. Disabled it draws at 40 % and
// ignores clicks and keys. `accessibleLabel` is the hidden name a row gives it.
Item {
    id: root
    property bool checked: false
    property string accessibleLabel
    signal toggled(bool checked)

    implicitWidth: 32
    implicitHeight: 28
    activeFocusOnTab: true
    opacity: enabled ? 1 : KorvelSettingsTheme.disabledOpacity

    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.name: accessibleLabel
    Accessible.onToggleAction: root.flip()
    Accessible.onPressAction: root.flip()

    function flip() {
        if (enabled)
            toggled(!checked)
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space && root.enabled) {
            root.flip()
            event.accepted = true
        } else {
            event.accepted = false
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.flip()
    }

    Item {
        id: track
        anchors.centerIn: parent
        width: 28
        height: 16
        property real position: root.checked ? 1 : 0
        Behavior on position { enabled: !Tokens.reducesMotion; KorvelSettingsSpring { spring: "control" } }
        readonly property rect thumb: KorvelSettingsGeometry.thumbRect(width, height, position)

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: root.checked ? KorvelSettingsTheme.accent : Tokens.switchOffFill
            border.width: 0.75
            border.color: root.checked ? Tokens.withOpacity(KorvelSettingsTheme.accent, Tokens.switchOnBorderAlpha) : Tokens.switchOffBorder
        }
        Rectangle {
            objectName: "switchThumb"
            x: track.thumb.x
            y: track.thumb.y
            width: track.thumb.width
            height: track.thumb.height
            radius: height / 2
            color: root.checked ? Tokens.switchOnThumb : Tokens.switchOffThumb
        }
    }

    FocusRing {
        radius: 10
        inset: -2
    }
}
