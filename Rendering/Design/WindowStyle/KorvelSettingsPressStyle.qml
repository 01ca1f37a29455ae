import QtQuick
import QtQuick.Templates as T
import Korvel.Rendering.Design.WindowStyle
import Korvel.Rendering.Design.Tokens

// A button in the settings press style: its label (the contentItem) shrinks to 97 % × 94 %
// about its centre while pressed, on the control spring (at once under reduced motion), and
// the button draws at 40 % while disabled.
T.AbstractButton {
    id: control
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    opacity: enabled ? 1 : KorvelSettingsTheme.disabledOpacity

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
