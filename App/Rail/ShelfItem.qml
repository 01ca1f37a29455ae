import QtQuick
import QtQuick.Templates as T
import Korvel.Rendering.Design
import Korvel.App.Rail

// One module on the rail strip: a clear 72 × 52 button that opens the module, the module's
// glyph over it, and a menu to show or hide the module's activity peek.
Item {
    id: root
    objectName: "shelfItem"
    required property QtObject view
    required property var module
    property bool isHovered: false
    readonly property bool isSelected: view.rail.selectedID === module.id
    width: 72
    height: 52

    T.AbstractButton {
        id: button
        anchors.fill: parent
        hoverEnabled: true
        focusPolicy: Qt.NoFocus
        Accessible.name: root.module.title
        Accessible.selected: root.isSelected
        T.ToolTip.text: root.module.title
        T.ToolTip.visible: hovered && !root.isSelected
        T.ToolTip.delay: Tokens.helpDelayMilliseconds
        onClicked: root.view.openModule(root.module.id)
    }
    ModuleGlyph {
        anchors.centerIn: parent
        view: root.view
        module: root.module
        isSelected: root.isSelected
        isHovered: root.isHovered || (root.module.id === "files" && root.view.rail.isFileDragApproaching)
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: {
            const entry = root.view.shelfMenuEntry(root.module.id)
            if (entry.text === undefined)
                return
            menuItem.text = entry.text
            menuItem.symbol = entry.symbol
            menu.popup()
        }
    }
    KorvelMenu {
        id: menu
        KorvelMenuItem {
            id: menuItem
            property string symbol
            icon.name: symbol
            onTriggered: root.view.toggleShelfPeek(root.module.id)
        }
    }
}
