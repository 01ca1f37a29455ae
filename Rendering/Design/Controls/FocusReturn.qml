import QtQuick
import QtQuick.Templates as T

// Gives the keys back, once `popup` has closed, to the item that had them before it opened,
// unless something else took them meanwhile (a choice that focuses a field). Without it they
// land on the window's content, and Tab starts again from the top.
QtObject {
    id: giver
    required property T.Popup popup
    property Item before: null

    readonly property Connections watch: Connections {
        target: giver.popup
        function onAboutToShow() {
            const window = giver.popup.parent ? giver.popup.parent.Window.window : null
            giver.before = window ? window.activeFocusItem : null
        }
        function onClosed() {
            const item = giver.before
            giver.before = null
            const window = item ? item.Window.window : null
            if (!window || !item.visible || !item.enabled)
                return
            const now = window.activeFocusItem
            if (now && now !== window.contentItem && !giver.inPopup(now))
                return
            item.forceActiveFocus(Qt.PopupFocusReason)
        }
    }
    // Whether `item` lies in the popup.
    function inPopup(item) {
        const popupItem = giver.popup.contentItem ? giver.popup.contentItem.parent : null
        for (let each = item; each; each = each.parent) {
            if (each === popupItem)
                return true
        }
        return false
    }
}
