import QtQuick
import QtQuick.Templates as T
import Korvel.Rendering.Design.WindowStyle
import Korvel.Rendering.Design.Tokens
import Korvel.Rendering.Design.Controls

// A button in the settings press style: its label (the contentItem) shrinks to 97 % × 94 %
// about its centre while pressed, on the control spring (at once under reduced motion), and
// the button draws at 40 % while disabled. Tab reaches it, Space or Return presses it, and
// the focus ring shows around it (`focusInset` points inside its edge; negative: outside).
T.AbstractButton {
    id: control
    property real focusRadius: 8
    property real focusInset: -(Tokens.focusRingWidth + 2 * Tokens.focusRingOutlineWidth)
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    opacity: enabled ? 1 : KorvelSettingsTheme.disabledOpacity

    // Return on a focused button presses it before any key of its window.
    Keys.onShortcutOverride: event => event.accepted = control.pressesOn(event)
    Keys.onPressed: event => {
        if (!control.pressesOn(event))
            return
        event.accepted = true
        control.clicked()
    }
    function pressesOn(event) {
        return enabled && KeyboardNavigation.pressesButton(event.key, event.modifiers)
    }

    FocusRing {
        radius: control.focusRadius
        inset: control.focusInset
    }

    readonly property bool pressedLook: down && enabled
    Binding { target: control.contentItem; property: "transform"; value: pressScale }
    Scale {
        id: pressScale
        origin.x: control.contentItem ? control.contentItem.width / 2 : 0
        origin.y: control.contentItem ? control.contentItem.height / 2 : 0
        xScale: control.pressedLook ? 0.97 : 1
        yScale: control.pressedLook ? 0.94 : 1
        Behavior on xScale { enabled: !Tokens.reducesMotion; KorvelSettingsSpring { spring: "control" } }
        Behavior on yScale { enabled: !Tokens.reducesMotion; KorvelSettingsSpring { spring: "control" } }
    }
}
