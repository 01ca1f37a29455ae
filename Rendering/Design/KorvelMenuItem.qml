import QtQuick
import QtQuick.Templates as T
import Korvel.Rendering.Design

// One row of a KorvelMenu: a check mark for checked rows, the title, and a chevron for a
// submenu; the row under the pointer or the keyboard lights up.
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

    contentItem: Text {
        text: item.text
        font: item.font
        textFormat: Text.PlainText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: Tokens.dockText
        opacity: item.enabled ? 1 : 0.4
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
