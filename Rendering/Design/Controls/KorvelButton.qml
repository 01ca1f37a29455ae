import QtQuick
import Korvel.Rendering.Design.Controls
import Korvel.Rendering.Design.Tokens
import QtQuick.Templates as T

// A plain button of the rail: no background; while pressed (down) its label sits 1.5 pt lower,
// with no change of scale or opacity. Where its focusPolicy lets Tab reach it, Space or Return
// presses it and the focus ring shows around it.
T.AbstractButton {
    id: control
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    // False leaves the focus ring to an item around the button that draws it whole, such as
    // the swipe row that clips it (`SwipeDeleteRow.focusControl`).
    property bool drawsFocusRing: true
    // Where the ring lies: inside the button's edge by this much; negative, outside it. A button
    // at the edge of an item that clips draws it inside (0).
    property real focusInset: -(Tokens.focusRingWidth + 2 * Tokens.focusRingOutlineWidth)

    MotionValue { id: shift; target: control.down ? Tokens.pressShift : 0 }
    // The label is the contentItem; the shift moves it without touching the layout.
    Binding { target: control.contentItem; property: "transform"; value: pressTranslate }
    Translate { id: pressTranslate; y: shift.value }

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
        radius: Math.min(width, height) / 2
        inset: control.focusInset
        shown: control.activeFocus && control.drawsFocusRing
    }
}
