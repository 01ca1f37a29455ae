import QtQuick
import QtQuick.Templates as T
import Korvel.Rendering.Design.Menus
import Korvel.Rendering.Design.Symbols
import Korvel.Rendering.Design.Tokens

// One row of a KorvelMenu: a check mark for checked rows, the symbol named by `icon.name`
// before the title, and a chevron for a submenu; the title is shown as written. The row under
// the pointer or the keyboard lights up.
T.MenuItem {
    id: item
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 6
    leftPadding: 26
    rightPadding: !!item.subMenu ? 26 : 12
    spacing: 6
    font.pixelSize: 13

    contentItem: Item {
        implicitWidth: (symbol.visible ? symbol.width + item.spacing : 0) + label.implicitWidth
        implicitHeight: Math.max(label.implicitHeight, symbol.visible ? symbol.height : 0)
        opacity: item.enabled ? 1 : 0.4
        SymbolIcon {
            id: symbol
            anchors.verticalCenter: parent.verticalCenter
            visible: item.icon.name.length > 0
            width: 10; height: 10; pointSize: 10
            name: item.icon.name
            color: label.color
        }
        Text {
            id: label
            x: symbol.visible ? symbol.width + item.spacing : 0
            width: parent.width - x
            height: parent.height
            text: item.text
            font: item.font
            textFormat: Text.PlainText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            color: Tokens.dockText
        }
    }
    indicator: SymbolIcon {
        x: 9
        anchors.verticalCenter: parent.verticalCenter
        visible: item.checked
        name: "checkmark"
        pointSize: 9
        color: Tokens.dockText
        opacity: item.enabled ? 1 : 0.4
    }
    arrow: SymbolIcon {
        x: item.width - width - 9
        anchors.verticalCenter: parent.verticalCenter
        visible: !!item.subMenu
        name: "chevron.right"
        pointSize: 8
        color: Tokens.dockSecondary
    }
    background: Rectangle {
        implicitWidth: 170
        implicitHeight: 26
        radius: 6
        color: Qt.rgba(1, 1, 1, item.down ? 0.16 : 0.1)
        visible: item.enabled && (item.highlighted || item.down)
    }
}
