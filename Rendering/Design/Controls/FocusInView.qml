import QtQuick

// Keeps the item with the keys in sight: when the keys move to an item in `flickable`'s
// content that lies wholly or partly outside the view, `scrollRequested` gives the content
// position that brings it in, as little a move as does; the host scrolls, with or without
// motion. Nothing is asked while `active` is false.
QtObject {
    id: follower
    required property Flickable flickable
    property bool active: true
    signal scrollRequested(real contentY)

    readonly property Item focusedItem: flickable ? flickable.Window.activeFocusItem : null
    onFocusedItemChanged: {
        if (!active || !focusedItem || !flickable)
            return
        for (let each = focusedItem.parent; each; each = each.parent) {
            if (each === flickable.contentItem) {
                follower.reveal(focusedItem)
                return
            }
        }
    }
    // Asks for the position that shows `item`, an item in the content, if it is out of sight.
    function reveal(item) {
        const top = item.mapToItem(flickable.contentItem, 0, 0).y
        let target = flickable.contentY
        if (top < flickable.contentY)
            target = top
        else if (top + item.height > flickable.contentY + flickable.height)
            target = Math.min(top, top + item.height - flickable.height)
        else
            return
        const lowest = flickable.originY
        const highest = flickable.originY + Math.max(0, flickable.contentHeight - flickable.height)
        scrollRequested(Math.max(lowest, Math.min(target, highest)))
    }
}
