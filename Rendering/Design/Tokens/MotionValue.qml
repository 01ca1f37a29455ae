import QtQuick
import Korvel.Rendering.Design.Tokens

// A number that follows `target` with the settle spring, or linearly over 0.1 s under
// reduced motion; `value` is what views bind to.
QtObject {
    id: root
    property real target: 0
    property real spring: Tokens.settleSpring
    property real damping: Tokens.settleDamping
    property int linearDuration: Tokens.reducedSettleMilliseconds
    readonly property bool reduced: Tokens.reducesMotion

    property real springValue: target
    Behavior on springValue {
        enabled: !root.reduced
        SpringAnimation { spring: root.spring; damping: root.damping; epsilon: 0.005 }
    }
    property real linearValue: target
    Behavior on linearValue {
        enabled: root.reduced
        NumberAnimation { duration: root.linearDuration }
    }
    readonly property real value: reduced ? linearValue : springValue
}
