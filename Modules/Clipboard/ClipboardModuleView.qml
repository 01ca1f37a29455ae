import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Modules.Clipboard

// The clipboard module's panel: search, filters, capture status and the history rows.
// The rail sets `pasteFromRail` and raises `focusSearchRequest`; `selectedEntry` is the id of
// the keyboard-selected row, published for the rail's scroll view as
// `clipboardSelectionPreferenceKey` (see `rowItem`). Tab goes from the search through the
// filters and the menu to the rows; a row with the keys is the selected one, and the arrows
// move the keys with the selection.
Item {
    id: root
    property ClipboardPanelStore store
    // Used when the rail supplies no paste action; copies the entry back when unset.
    property var pasteEntry: null
    property var pasteFromRail: null
    property int focusSearchRequest: 0
    property var selectedEntry: null
    readonly property var clipboardSelectionPreferenceKey: selectedEntry
    property var hoveredEntry: null
    readonly property color accent: Korvlet.accent
    // The rows of the history's loaded page; none for a store without a history.
    readonly property ClipboardHistoryModel history: store && store.history ? store.history : null
    readonly property int entryCount: history ? history.count : 0

    implicitWidth: 360
    implicitHeight: content.implicitHeight + 48

    // Both paste actions take the entry's id.
    function paste(entryId) {
        if (root.pasteFromRail)
            root.pasteFromRail(entryId)
        else if (root.pasteEntry)
            root.pasteEntry(entryId)
        else
            root.store.copyEntry(entryId)
    }
    // Return typed before a new search's rows arrived pastes the first of them once they do.
    property bool pastesWhenFound: false
    function pasteSelectedEntry() {
        if (root.store && root.store.isSearching) {
            root.pastesWhenFound = true
            return
        }
        const id = ClipboardPanel.pasteTarget(root.store, root.selectedEntry)
        if (id !== null && id !== undefined)
            root.paste(id)
    }
    function moveSelection(step) {
        root.selectedEntry = ClipboardPanel.moveSelection(root.store, root.selectedEntry, step)
    }
    // Moves the selection and, from a row that has the keys, the keys with it.
    function stepFromRow(step) {
        root.moveSelection(step)
        const row = root.rowItem(root.selectedEntry)
        if (row)
            row.focusRow()
    }
    // A character typed on a row goes on the end of the search.
    function typeIntoSearch(text) {
        searchInput.forceActiveFocus()
        searchInput.insert(searchInput.length, text)
        root.store.query = searchInput.text
    }
    function selectFirst() {
        root.selectedEntry = root.entryCount > 0 ? root.history.entryIdAt(0) : null
    }
    // The row item of an entry id, for scrolling it into view.
    function rowItem(id) {
        const row = root.history && id !== null && id !== undefined ? root.history.rowOfEntry(id) : -1
        return row >= 0 ? rows.itemAt(row) : null
    }

    Component.onCompleted: {
        selectFirst()
        Qt.callLater(() => searchInput.forceActiveFocus())
    }
    // The panel's keys go to the search whenever the panel opens.
    function focusKeyboardField() { searchInput.forceActiveFocus() }
    onFocusSearchRequestChanged: {
        searchInput.forceActiveFocus()
        selectFirst()
    }
    function keepSelection() {
        root.selectedEntry = ClipboardPanel.keptSelection(root.store, root.selectedEntry)
    }
    // A new store's rows, and rows that come or go, keep the selection or select the first.
    onHistoryChanged: root.keepSelection()
    Connections {
        target: root.history
        function onRowsInserted() { root.keepSelection() }
        function onRowsRemoved() { root.keepSelection() }
        function onModelReset() { root.keepSelection() }
    }
    Connections {
        target: root.store
        function onQueryChanged() { root.selectFirst() }
        function onFavouritesOnlyChanged() { root.selectFirst() }
        function onIsSearchingChanged() {
            if (root.store.isSearching)
                return
            root.selectFirst()
            if (root.pastesWhenFound) {
                root.pastesWhenFound = false
                root.pasteSelectedEntry()
            }
        }
    }
    // The moment the rows' ages count from: read again whenever the panel opens, and kept
    // current while it is open.
    ClipboardAgeClock {
        id: clock
        store: root.store
        active: root.visible && root.enabled
    }

    Column {
        id: content
        x: 24; y: 24
        width: root.width - 48
        spacing: 22

        // Search field
        Rectangle {
            width: parent.width
            height: 46
            radius: 12
            color: searchInput.activeFocus ? Tokens.fieldFillFocused : Tokens.fieldFill
            Behavior on color { ColorAnimation { duration: 140; easing.type: Easing.OutQuad } }
            FocusRing { radius: 14; shown: searchInput.activeFocus }
            Row {
                x: 14
                width: parent.width - 28
                height: parent.height
                spacing: 10
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14; height: 14
                    pointSize: 14
                    name: "magnifyingglass"
                    color: Tokens.dockSecondary
                }
                TextInput {
                    id: searchInput
                    objectName: "clipboardSearchField"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 24 - (clearButton.visible ? clearButton.width + 10 : 0)
                    text: root.store ? root.store.query : ""
                    onTextEdited: root.store.query = text
                    font.pixelSize: 14
                    color: Tokens.dockText
                    selectionColor: Tokens.withOpacity(root.accent, Tokens.textSelectionAlpha)
                    clip: true
                    activeFocusOnTab: true
                    Accessible.role: Accessible.EditableText
                    Accessible.name: qsTr("Search everything you copied")
                    Keys.onDownPressed: root.moveSelection(1)
                    Keys.onUpPressed: root.moveSelection(-1)
                    onAccepted: root.pasteSelectedEntry()
                    Text {
                        visible: searchInput.text.length === 0
                        text: qsTr("Search everything you copied")
                        font: searchInput.font
                        color: Tokens.dockSecondary
                    }
                }
                KorvelButton {
                    id: clearButton
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.store && root.store.query.length > 0
                    Accessible.name: qsTr("Clear search")
                    onClicked: root.store.query = ""
                    contentItem: SymbolIcon { width: 14; height: 14; pointSize: 14; name: "xmark.circle.fill"; color: Tokens.dockSecondary }
                }
            }
        }

        // Filter bar
        Item {
            width: parent.width
            height: filters.implicitHeight
            Row {
                id: filters
                spacing: 5
                Repeater {
                    model: [
                        { title: qsTr("All"), symbol: "clock", favourites: false },
                        { title: qsTr("Favourites"), symbol: "star.fill", favourites: true }
                    ]
                    KorvelButton {
                        id: filter
                        required property var modelData
                        readonly property bool selected: root.store && root.store.favouritesOnly === modelData.favourites
                        implicitWidth: filterLabel.implicitWidth + 22
                        implicitHeight: filterLabel.implicitHeight + 14
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: modelData.title
                        Accessible.checkable: true
                        Accessible.checked: selected
                        onClicked: root.store.favouritesOnly = modelData.favourites
                        background: Rectangle {
                            radius: height / 2
                            color: filter.selected ? Tokens.withOpacity(root.accent, Tokens.accentBadgeAlpha) : "transparent"
                        }
                        contentItem: Item {
                            Row {
                                id: filterLabel
                                anchors.centerIn: parent
                                spacing: 5
                                SymbolIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 11; height: 11; pointSize: 11
                                    name: filter.modelData.symbol
                                    color: filter.selected ? root.accent : Tokens.dockSecondary
                                }
                                Text {
                                    text: filter.modelData.title
                                    font.pixelSize: 11; font.weight: Font.Medium
                                    color: filter.selected ? root.accent : Tokens.dockSecondary
                                }
                            }
                        }
                    }
                }
            }
            Text {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("↵ Paste")
                font.pixelSize: 10; font.weight: Font.Medium
                color: Tokens.dockSecondary
            }
        }

        // Status bar
        Item {
            width: parent.width
            height: 20
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 7
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 5; height: 5; radius: 2.5
                    color: root.store && root.store.isMonitoring ? root.accent : Tokens.dockSecondary
                }
                Text {
                    readonly property bool hasStatus: root.store && root.store.statusMessage.length > 0
                    text: hasStatus ? root.store.statusMessage.toUpperCase()
                                    : root.store && root.store.isMonitoring ? qsTr("CAPTURING") : qsTr("PAUSED")
                    font.pixelSize: 9; font.weight: Font.Medium; font.letterSpacing: 1.7
                    color: hasStatus ? root.accent : Tokens.dockSecondary
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 7
                Text {
                    objectName: "countText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.store ? ClipboardPanel.countText(root.entryCount, root.store.hasMore, root.store.query) : ""
                    font.pixelSize: 9; font.weight: Font.Medium; font.letterSpacing: 1
                    color: Tokens.dockSecondary
                }
                KorvelButton {
                    id: optionsButton
                    width: 24; height: 20
                    Accessible.name: qsTr("Clipboard options")
                    onClicked: optionsMenu.popup(optionsButton, 0, optionsButton.height)
                    contentItem: Item {
                        SymbolIcon {
                            anchors.centerIn: parent
                            width: 13; height: 13; pointSize: 13
                            name: "ellipsis"
                            color: Tokens.dockSecondary
                        }
                    }
                    KorvelMenu {
                        id: optionsMenu
                        KorvelMenuItem {
                            text: root.store && root.store.isMonitoring ? qsTr("Pause capture") : qsTr("Resume capture")
                            onTriggered: root.store.isMonitoring ? root.store.pauseMonitoring() : root.store.startMonitoring()
                        }
                        KorvelMenuSeparator {}
                        KorvelMenuItem {
                            text: qsTr("Clear history, keep favourites")
                            enabled: ClipboardPanel.canClear(root.entryCount)
                            onTriggered: root.store.clear()
                        }
                    }
                }
            }
        }

        // Error line
        Text {
            visible: root.store && root.store.errorMessage.length > 0
            width: parent.width
            text: root.store ? root.store.errorMessage : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Tokens.dockCoral
        }

        // Rows: only those in the panel's view are made.
        Column {
            visible: root.entryCount > 0
            width: parent.width
            ViewportListView {
                id: rows
                width: parent.width
                model: root.history
                delegate: SwipeDeleteRow {
                    id: swipeRow
                    function focusRow() { entryRow.focusRow() }
                    required property double entryId
                    required property string kind
                    required property string text
                    required property string thumbnailPath
                    required property double createdAt
                    required property bool isFavourite
                    itemId: entryId
                    focusControl: entryRow.pasteControl
                    // The row's highlight reaches 10 beyond the panel's inset.
                    x: -10
                    width: ListView.view.width + 20
                    height: entryRow.implicitHeight
                    onDeleted: root.store.removeEntry(entryId)
                    ClipboardEntryRow {
                        id: entryRow
                        x: 10
                        width: swipeRow.width - 20
                        entryId: swipeRow.entryId
                        kind: swipeRow.kind
                        text: swipeRow.text
                        thumbnailPath: swipeRow.thumbnailPath
                        createdAt: swipeRow.createdAt
                        isFavourite: swipeRow.isFavourite
                        store: root.store
                        accent: root.accent
                        now: clock.now
                        isHovered: root.hoveredEntry === swipeRow.entryId
                        isSelected: root.selectedEntry === swipeRow.entryId
                        onHoverChanged: hovered => {
                            if (hovered)
                                root.hoveredEntry = swipeRow.entryId
                            else if (root.hoveredEntry === swipeRow.entryId)
                                root.hoveredEntry = null
                        }
                        onPasteRequested: (entryId, selects) => {
                            if (selects)
                                root.selectedEntry = entryId
                            root.paste(entryId)
                        }
                        onFocused: root.selectedEntry = swipeRow.entryId
                        onStepRequested: step => root.stepFromRow(step)
                        onTyped: text => root.typeIntoSearch(text)
                        onFavouriteRequested: root.store.toggleFavouriteEntry(swipeRow.entryId)
                        onRemoveRequested: root.store.removeEntry(swipeRow.entryId)
                    }
                }
            }
            KorvelButton {
                visible: root.store && root.store.hasMore
                width: parent.width
                height: 36
                Accessible.name: qsTr("Load more")
                onClicked: root.store.loadMore()
                contentItem: Item {
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Load more")
                        font.pixelSize: 12; font.weight: Font.Medium
                        color: Tokens.dockSecondary
                    }
                    SymbolIcon {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 12; height: 12; pointSize: 12
                        name: "arrow.down"
                        color: Tokens.dockSecondary
                    }
                }
            }
        }

        // Empty state
        Column {
            visible: root.entryCount === 0
            width: parent.width
            topPadding: 12
            bottomPadding: 20
            spacing: 14
            height: Math.max(220, implicitHeight)
            Item {
                visible: root.store ? ClipboardPanel.showsEmptyGlyph(root.store.query, root.store.favouritesOnly) : false
                x: -10
                width: 100; height: 108
                Accessible.ignored: true
                DockGlyph {
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: -4
                    kind: "clipboard"
                    accent: root.accent
                    scale: 100 / implicitWidth
                }
            }
            Text {
                objectName: "emptyTitle"
                width: parent.width
                text: root.store ? ClipboardPanel.emptyTitle(root.store.query, root.store.favouritesOnly) : ""
                font.pixelSize: 30; font.weight: Font.DemiBold; font.letterSpacing: -1.1
                wrapMode: Text.Wrap
                color: Tokens.dockText
            }
            Text {
                width: parent.width
                text: root.store ? ClipboardPanel.emptyHint(root.store.query, root.store.favouritesOnly) : ""
                font.pixelSize: 13
                lineHeightMode: Text.FixedHeight
                lineHeight: 13 * 1.2 + 3
                wrapMode: Text.Wrap
                color: Tokens.dockSecondary
            }
        }
    }
}
