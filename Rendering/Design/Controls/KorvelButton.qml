import QtQuick
import Korvel.Rendering.Design.Controls
import Korvel.Rendering.Design.Tokens
import QtQuick.Templates as T

// A plain button of the rail: no background; while pressed (down) its label sits 1.5 pt lower,
// with no change of scale or opacity.
T.AbstractButton {
    id: control
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.TabFocus

    MotionValue { id: shift; target: control.down ? Tokens.pressShift : 0 }
    // The label is the contentItem; the shift moves it without touching the layout.
    Binding { target: control.contentItem; property: "transform"; value: pressTranslate }
    Translate { id: pressTranslate; y: shift.value }
}
