import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design

// A menu item whose text is shown as written (names and topics come from records), with an
// optional symbol before it.
KorvelMenuItem {
    id: root
    property string symbol

    contentItem: Row {
        spacing: 6
        opacity: root.enabled ? 1 : 0.45
        SymbolIcon {
            visible: root.symbol.length > 0
            anchors.verticalCenter: parent.verticalCenter
            width: 10; height: 10; pointSize: 10
            name: root.symbol
            color: label.color
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: root.font
            color: Tokens.dockText
        }
    }
}
