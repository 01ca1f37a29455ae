import QtQuick
import Korvel.Rendering.Design.Tokens

// The keyboard focus ring of every control: a band of Tokens.focusRing between two dark
// hairlines, so it stands out on light and dark surfaces and around an accent fill alike.
// Place it in the control: it follows the parent's edge, `inset` points inside it (negative:
// outside), and shows while `shown`, by default while the parent has the keyboard focus.
Item {
    id: ring
    property bool shown: parent ? parent.activeFocus : false
    property real radius: 6
    property real inset: -(Tokens.focusRingWidth + 2 * Tokens.focusRingOutlineWidth)
    readonly property real outline: Tokens.focusRingOutlineWidth

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: inset
    visible: shown
    enabled: false
    z: 1000
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: ring.radius
        color: "transparent"
        border.width: ring.outline
        border.color: Tokens.focusRingOutline
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: ring.outline
        radius: Math.max(0, ring.radius - ring.outline)
        color: "transparent"
        border.width: Tokens.focusRingWidth
        border.color: Tokens.focusRing
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: ring.outline + Tokens.focusRingWidth
        radius: Math.max(0, ring.radius - ring.outline - Tokens.focusRingWidth)
        color: "transparent"
        border.width: ring.outline
        border.color: Tokens.focusRingOutline
    }
}
