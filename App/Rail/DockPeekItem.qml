import QtQuick
import QtQuick.Templates as T
import Korvel.Rendering.Design
import Korvel.App.Rail

// The activity peek beside the collapsed rail: the module's glyph in its peek layout, a
// button that opens the module, and a close button that shows while hovered.
Item {
    id: root
    required property QtObject view
    required property var module
    readonly property string hideLabel: view.peekHideLabel(module.id)
    // A disabled peek (the rail opened over it, or it is leaving) keeps the hover it had
    // under a pointer that has not moved; it no longer counts, so its tooltip, glow and close
    // button go with it.
    readonly property bool isHovered: hover.hovered && enabled
    width: 68
    height: 92

    HoverHandler { id: hover }
    T.AbstractButton {
        anchors.fill: parent
        focusPolicy: Qt.NoFocus
        Accessible.name: root.view.peekOpenLabel(root.module.id)
        T.ToolTip.text: root.view.peekOpenLabel(root.module.id)
        T.ToolTip.visible: root.isHovered
        T.ToolTip.delay: Tokens.helpDelayMilliseconds
        onClicked: root.view.openPeek(root.module.id)
    }
    ModuleGlyph {
        anchors.centerIn: parent
        view: root.view
        module: root.module
        layout: Glyphs.Peek
        isHovered: true
        glowHovered: root.isHovered
    }
    T.AbstractButton {
        id: close
        x: 3
        width: 20
        height: 20
        focusPolicy: Qt.NoFocus
        opacity: root.isHovered ? 1 : 0
        enabled: root.isHovered
        Accessible.name: root.hideLabel
        T.ToolTip.text: root.hideLabel
        T.ToolTip.visible: hovered
        contentItem: SymbolIcon {
            name: "xmark"
            pointSize: 8
            color: Tokens.withOpacity(Tokens.dockText, Tokens.closeSymbolAlpha)
        }
        onClicked: root.view.dismissPeek()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.popup()
    }
    KorvelMenu {
        id: menu
        KorvelMenuItem {
            text: root.hideLabel
            icon.name: "eye.slash"
            onTriggered: root.view.dismissPeek()
        }
    }
}
