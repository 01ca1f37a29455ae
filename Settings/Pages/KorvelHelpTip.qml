import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design

// The tooltip of a settings row: fills its parent and shows `text` after the help delay while
// the pointer rests anywhere on it, unless `suppressed` (a control inside has its own).
Item {
    id: tip
    property string text
    property bool suppressed: false
    readonly property bool hovered: hover.hovered
    anchors.fill: parent
    // A hidden page is only disabled, and a handler there would still see the pointer.
    HoverHandler { id: hover; enabled: tip.enabled }
    ToolTip.text: text
    ToolTip.visible: hover.hovered && !suppressed && text.length > 0
    ToolTip.delay: Tokens.helpDelayMilliseconds
}
