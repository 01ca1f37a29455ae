import QtQuick
import QtQuick.Templates as T
import Korvel.Rendering.Design.Controls
import Korvel.Rendering.Design.Menus
import Korvel.Rendering.Design.Surfaces
import Korvel.Rendering.Design.Tokens

// Korvel's pop-up menu: the tooltip's dark card with rows of KorvelMenuItem, in the rail's
// panels and in Korvel's windows alike, whatever the desktop's palette. It fades in and goes
// at once, and gives the keys back to the item that had them.
T.Menu {
    id: menu
    objectName: "korvelMenu"
    // As wide as its widest shown row, within reason; longer titles elide.
    readonly property real widestItem: {
        let widest = 0
        for (let i = 0; i < count; ++i) {
            const item = itemAt(i)
            if (item && item.visible)
                widest = Math.max(widest, item.implicitWidth)
        }
        return widest
    }
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            Math.min(widestItem, 360) + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    margins: 6
    padding: 5
    overlap: 5

    delegate: KorvelMenuItem {}
    readonly property FocusReturn focusReturn: FocusReturn { popup: menu }

    contentItem: ListView {
        implicitHeight: contentHeight
        model: menu.contentModel
        interactive: Window.window ? contentHeight + menu.topPadding + menu.bottomPadding > menu.height : false
        clip: true
        currentIndex: menu.currentIndex
    }
    background: KorvelPopupCard {
        implicitWidth: 180
        implicitHeight: 12
    }
    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Tokens.reducesMotion ? 0 : 90 }
    }
    exit: null
}
