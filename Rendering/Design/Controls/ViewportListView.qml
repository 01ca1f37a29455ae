import QtQuick

// A list as tall as all its rows, laid out in content that scrolls in an outer Flickable: only
// the rows in view, and those within `cacheBuffer` of it, are made. The list's own window stays
// on the visible part of it as the viewport scrolls or anything above the list moves. The
// viewport is `viewport` when set, else the nearest Flickable above, else the window's content.
Item {
    id: root
    property Item viewport: null
    property alias model: rows.model
    property alias delegate: rows.delegate
    property alias spacing: rows.spacing
    property alias section: rows.section
    property alias cacheBuffer: rows.cacheBuffer
    readonly property alias count: rows.count
    readonly property alias list: rows

    // Set as the rows come, not bound: placing the window changes the rows' height estimate.
    implicitHeight: 0

    // The row at `index`, made first by scrolling the viewport to where it should be; null for
    // an index outside the model.
    function itemAt(index) {
        let item = rows.itemAtIndex(index)
        const flickable = root.area && "contentY" in root.area ? root.area : null
        if (item || !flickable || index < 0 || index >= rows.count)
            return item
        // Each try moves by the rows' average height from the rows made now.
        for (let attempt = 0; attempt < 6 && !item; ++attempt) {
            const average = rows.contentHeight / Math.max(1, rows.count)
            const shown = rows.indexAt(0, rows.contentY + rows.height / 2)
            const step = (index - (shown >= 0 ? shown : 0)) * average
            const limit = Math.max(0, flickable.contentHeight - flickable.height)
            const next = Math.max(0, Math.min(limit, flickable.contentY + step))
            if (next === flickable.contentY)
                break
            flickable.contentY = next
            item = rows.itemAtIndex(index)
        }
        return item
    }

    property Item foundViewport: null
    readonly property Item area: viewport ?? foundViewport ?? (Window.window ? Window.window.contentItem : null)
    // Counts moves of the list and of the items between it and the viewport.
    property int moves: 0
    // The top of the viewport's visible part, in the list's coordinates.
    readonly property real visibleTop: {
        void moves
        return area ? root.mapFromItem(area, 0, 0).y : 0
    }

    function moved() { ++moves }
    property var watched: []
    function unwatch() {
        for (const item of watched)
            if (item && item.yChanged)
                item.yChanged.disconnect(root.moved)
        watched = []
    }
    function watchAncestors() {
        unwatch()
        const found = []
        let flickable = null
        for (let item = root; item && item !== root.viewport; item = item.parent) {
            if (item !== root && !flickable && "contentY" in item && "flickableDirection" in item)
                flickable = item
            item.yChanged.connect(root.moved)
            found.push(item)
        }
        watched = found
        foundViewport = flickable
        moved()
    }
    // Watched again whenever the list or what holds it is put in another place or window.
    readonly property QtObject shownIn: Window.window
    Component.onCompleted: watchAncestors()
    onParentChanged: watchAncestors()
    onShownInChanged: watchAncestors()
    Component.onDestruction: unwatch()

    // Keeps the list's window on the visible part. Placing it makes and drops rows, which moves
    // the list's origin and height; a few rounds settle it.
    property bool placing: false
    function place() {
        if (placing)
            return
        placing = true
        for (let round = 0; round < 4; ++round) {
            const top = Math.max(0, Math.min(visibleTop, root.height - rows.height))
            if (rows.y === top && rows.contentY === rows.originY + top)
                break
            rows.y = top
            rows.contentY = rows.originY + top
        }
        placing = false
    }
    onVisibleTopChanged: place()
    onHeightChanged: place()

    ListView {
        id: rows
        width: root.width
        height: root.area ? Math.min(root.height, root.area.height) : root.height
        interactive: false
        // No current row: a view keeps its current row made wherever it is.
        currentIndex: -1
        onHeightChanged: root.place()
        onOriginYChanged: root.place()
        onContentHeightChanged: root.implicitHeight = contentHeight
    }
}
