import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design

// A square symbol button for previews (a chime, a haptic): the symbol at 11 pt in the
// secondary colour, the whole 28 × 28 square clickable; `title` is its accessible name and
// its tooltip.
KorvelSettingsPressStyle {
    id: button
    property string title
    property string symbol

    Accessible.role: Accessible.Button
    Accessible.name: title
    ToolTip.text: title
    ToolTip.visible: hovered && title.length > 0
    ToolTip.delay: Tokens.helpDelayMilliseconds

    contentItem: Item {
        implicitWidth: 28
        implicitHeight: 28
        SymbolIcon {
            anchors.centerIn: parent
            width: 13; height: 13
            name: button.symbol
            pointSize: 11
            color: Tokens.dockSecondary
        }
    }
}
