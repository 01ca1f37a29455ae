import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Modules.FileTray

// The file tray in the rail's panel: a drop target that explains itself while the tray is
// empty; with files, the count, the add and clear actions, one row per file and a hint.
// The selection and the hovered row are view state; every change goes through the store.
Item {
    id: root
    property FileTrayPanelStore store
    property var hoveredFileId: null
    readonly property color accent: Korvlet.accent
    // The tray's rows; none for a store without them.
    readonly property FileTrayModel rows: store && store.rows ? store.rows : null
    readonly property int fileCount: rows ? rows.count : 0
    readonly property var orderedIds: rows ? rows.fileIds : []
    readonly property bool isTargeted: store ? store.isTargeted : false
    readonly property FileTraySelectionState selection: FileTraySelectionState {}

    implicitWidth: 360
    implicitHeight: content.implicitHeight + 48

    onOrderedIdsChanged: selection.prune(orderedIds)
    // The rows are read again as the view shows them.
    function refreshRows() { if (store && store.refreshRows) store.refreshRows() }
    onStoreChanged: refreshRows()
    Component.onCompleted: refreshRows()

    // The desktop's file dialogs pick files or a folder, so "Add files" offers both.
    function offerChoosers(button) {
        addMenu.popup(button, 0, button.height)
    }
    function dragUrls(id) {
        const ids = root.selection.drag(id, root.orderedIds)
        return ids.map(each => FileTrayPanel.fileUrl(root.rows.pathOf(each)))
    }

    KorvelMenu {
        id: addMenu
        objectName: "addFilesMenu"
        KorvelMenuItem { objectName: "addFilesEntry"; text: qsTr("Files…"); onTriggered: root.store.chooseFiles() }
        KorvelMenuItem { objectName: "addFolderEntry"; text: qsTr("Folder…"); onTriggered: root.store.chooseFolder() }
    }
    Rectangle {
        anchors.fill: parent
        color: Tokens.withOpacity(root.accent, root.isTargeted ? Tokens.dropTargetAlpha : 0)
        Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutQuad } }
    }
    FileTrayDropTarget {
        anchors.fill: parent
        store: root.store
    }

    Column {
        id: content
        x: 24; y: 24
        width: root.width - 48
        spacing: 20

        // Empty drop target
        Column {
            objectName: "emptyTray"
            visible: root.fileCount === 0
            width: parent.width
            topPadding: 8
            spacing: 20
            height: Math.max(340, implicitHeight)
            Item {
                x: -7
                width: 112; height: 112
                Accessible.ignored: true
                DockGlyph {
                    anchors.centerIn: parent
                    kind: "files"
                    accent: root.accent
                    isHovered: root.isTargeted
                }
            }
            Column {
                width: parent.width
                spacing: 11
                Text {
                    text: qsTr("In transit.")
                    font.pixelSize: 34; font.weight: Font.DemiBold; font.letterSpacing: -1.2
                    color: Tokens.dockText
                }
                Text {
                    objectName: "emptyHint"
                    width: parent.width
                    text: root.isTargeted ? qsTr("Release to add your files.")
                                          : qsTr("Drop files here.\nPick them up anywhere.")
                    font.pixelSize: 15
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 15 * 1.2 + 3
                    wrapMode: Text.Wrap
                    color: Tokens.dockSecondary
                }
                Text {
                    topPadding: 1
                    width: parent.width
                    text: qsTr("Original files stay where they are.")
                    font.pixelSize: 11
                    wrapMode: Text.Wrap
                    color: Tokens.withOpacity(Tokens.dockSecondary, Tokens.footnoteTextAlpha)
                }
            }
            KorvelButton {
                objectName: "addFilesButton"
                height: 30
                Accessible.name: qsTr("Add files")
                onClicked: root.offerChoosers(this)
                background: Rectangle { radius: height / 2; color: root.accent }
                leftPadding: 14; rightPadding: 14
                contentItem: Row {
                    spacing: 7
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Add files")
                        font.pixelSize: 12; font.weight: Font.Medium
                        color: Tokens.contrastingText(root.accent)
                    }
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 10; height: 10; pointSize: 10
                        name: "plus"
                        color: Tokens.contrastingText(root.accent)
                    }
                }
            }
        }

        // Header
        Item {
            visible: root.fileCount > 0
            width: parent.width
            height: 24
            Text {
                objectName: "trayCount"
                anchors.verticalCenter: parent.verticalCenter
                text: FileTrayPanel.countText(root.fileCount)
                font.pixelSize: 9; font.weight: Font.Medium; font.letterSpacing: 1.6
                color: Tokens.dockSecondary
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 14
                KorvelButton {
                    objectName: "addFilesIcon"
                    width: 24; height: 24
                    Accessible.name: qsTr("Add files")
                    onClicked: root.offerChoosers(this)
                    contentItem: Item {
                        SymbolIcon {
                            anchors.centerIn: parent
                            width: 13; height: 13; pointSize: 13
                            name: "plus"
                            color: Tokens.dockText
                        }
                    }
                }
                KorvelButton {
                    objectName: "clearButton"
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.name: qsTr("Clear")
                    onClicked: root.store.clear()
                    contentItem: Text {
                        text: qsTr("Clear")
                        font.pixelSize: 11; font.weight: Font.Medium
                        color: Tokens.dockSecondary
                    }
                }
            }
        }

        // Rows: only those in the panel's view are made.
        ViewportListView {
            visible: root.fileCount > 0
            width: parent.width
            model: root.rows
            delegate: SwipeDeleteRow {
                id: swipeRow
                required property string fileId
                required property string displayName
                required property string path
                required property string metadata
                itemId: fileId
                x: -8
                width: ListView.view.width + 16
                height: fileRow.implicitHeight
                onDeleted: FileTrayPanel.remove(root.store, fileId)
                FileTrayRow {
                    id: fileRow
                    objectName: "fileRow"
                    width: swipeRow.width
                    displayName: swipeRow.displayName
                    path: swipeRow.path
                    metadata: swipeRow.metadata
                    store: root.store
                    accent: root.accent
                    isSelected: root.selection.ids, root.selection.contains(swipeRow.fileId)
                    isHovered: root.hoveredFileId === swipeRow.fileId
                    hasSelection: root.selection.count > 0
                    dragUrls: () => root.dragUrls(swipeRow.fileId)
                    onHoverChanged: hovered => {
                        if (hovered)
                            root.hoveredFileId = swipeRow.fileId
                        else if (root.hoveredFileId === swipeRow.fileId)
                            root.hoveredFileId = null
                    }
                    onPressed: (command, shift) => root.selection.press(swipeRow.fileId, root.orderedIds,
                                                                       command, shift)
                    onClicked: (command, shift) => root.selection.click(swipeRow.fileId, command, shift)
                    onOpenRequested: FileTrayPanel.open(root.store, swipeRow.path)
                    onCopyRequested: FileTrayPanel.copy(root.store, swipeRow.path)
                    onSelectAllRequested: root.selection.selectAll(root.orderedIds)
                    onClearSelectionRequested: root.selection.clear()
                    onRemoveRequested: FileTrayPanel.remove(root.store, swipeRow.fileId)
                }
            }
        }

        // Hint
        Text {
            objectName: "trayHint"
            visible: root.fileCount > 0
            width: parent.width
            text: FileTrayPanel.hintText(root.selection.count)
            font.pixelSize: 11
            wrapMode: Text.Wrap
            color: Tokens.dockSecondary
        }

        // Error
        Text {
            objectName: "trayError"
            visible: root.store && root.store.persistenceError.length > 0
            width: parent.width
            text: root.store ? root.store.persistenceError : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Tokens.dockCoral
        }
    }
}
