import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Korvel.Rendering.Design
import Korvel.Modules.FileTray

// One file of the tray: thumbnail, name and kind over the drag layer, and the options menu.
// The hover background reaches 8 points beyond the content on both sides. With the keys on
// the row, the arrows go to the row above or below and the menu key opens its options.
Item {
    id: row
    required property string displayName
    required property string path
    // The file's kind and size, read off the main thread.
    required property string metadata
    // The tray's store, whose thumbnails the row shows.
    property FileTrayPanelStore store: null
    property color accent: Korvlet.accent
    property bool isSelected: false
    property bool isHovered: false
    property bool hasSelection: false
    // Returns the URLs to drag when a drag starts from this row.
    property var dragUrls: null

    signal hoverChanged(bool hovered)
    signal pressed(bool command, bool shift)
    signal clicked(bool command, bool shift)
    signal openRequested()
    signal copyRequested()
    signal selectAllRequested()
    signal clearSelectionRequested()
    signal removeRequested()

    implicitWidth: 328
    implicitHeight: 15 + 44 + 14 + 1 + 1

    MotionValue { id: selected; target: row.isSelected ? 1 : 0 }

    Rectangle {
        anchors.fill: parent
        radius: 9
        color: Tokens.withOpacity(Tokens.subtleFill, row.isHovered ? 1 : 0)
        Behavior on color { ColorAnimation { duration: 140; easing.type: Easing.OutQuad } }
    }
    HoverHandler { onHoveredChanged: row.hoverChanged(hovered) }

    Item {
        id: body
        x: 8; y: 15
        width: row.width - 16
        height: 44 + 14 + 1

        FileTrayDragView {
            id: dragView
            objectName: "fileTrayDragView"
            width: body.width - 13 - 24
            height: 44
            hasSelection: row.hasSelection
            dragUrls: row.dragUrls
            onPressed: (command, shift) => row.pressed(command, shift)
            onClicked: (command, shift) => row.clicked(command, shift)
            onOpenRequested: row.openRequested()
            onSelectAllRequested: row.selectAllRequested()
            onClearSelectionRequested: row.clearSelectionRequested()
            Accessible.role: Accessible.ListItem
            Accessible.name: row.displayName
            Accessible.selected: row.isSelected
            Accessible.selectable: true
            RowKeys.menu: optionsMenu
            FocusRing { radius: 9 }

            Row {
                y: 4
                width: parent.width
                height: 36
                spacing: 13
                Item {
                    width: 36; height: 36
                    Image {
                        anchors.fill: parent
                        source: FileTrayPanel.thumbnailSource(row.store, row.path, Screen.devicePixelRatio)
                        sourceSize: Qt.size(36 * Screen.devicePixelRatio, 36 * Screen.devicePixelRatio)
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                        cache: false // the tray's thumbnail cache keeps them
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 7
                        color: Tokens.withOpacity(row.accent, Tokens.selectedFileAlpha * selected.value)
                        border.width: 1.5
                        border.color: Tokens.withOpacity(row.accent, Tokens.selectedFileBorderAlpha * selected.value)
                    }
                    Rectangle {
                        objectName: "selectionMark"
                        x: parent.width - width + 3
                        y: parent.height - height + 3
                        width: 13; height: 13; radius: 6.5
                        color: row.accent
                        opacity: selected.value
                        scale: 0.6 + 0.4 * selected.value
                        SymbolIcon {
                            anchors.centerIn: parent
                            width: 8; height: 8; pointSize: 8
                            name: "checkmark"
                            color: Tokens.contrastingText(row.accent)
                        }
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 36 - 13
                    spacing: 6
                    Text {
                        objectName: "fileName"
                        width: parent.width
                        text: row.displayName
                        textFormat: Text.PlainText
                        font.pixelSize: 14; font.weight: Font.Medium
                        elide: Text.ElideMiddle
                        maximumLineCount: 1
                        color: Tokens.dockText
                    }
                    Text {
                        objectName: "fileMetadata"
                        width: parent.width
                        text: row.metadata
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Tokens.dockSecondary
                    }
                }
            }
        }

        KorvelButton {
            id: optionsButton
            objectName: "fileOptions"
            x: body.width - 24
            y: (44 - height) / 2
            width: 24; height: 24
            Accessible.name: qsTr("Options for %1").arg(row.displayName)
            onClicked: optionsMenu.popup(optionsButton, 0, optionsButton.height)
            contentItem: Item {
                SymbolIcon {
                    anchors.centerIn: parent
                    width: 12; height: 12; pointSize: 12
                    name: "ellipsis"
                    color: row.isHovered ? Tokens.dockText : Tokens.dockSecondary
                }
            }
            KorvelMenu {
                id: optionsMenu
                objectName: "fileOptionsMenu"
                KorvelMenuItem { text: qsTr("Open"); onTriggered: row.openRequested() }
                KorvelMenuItem { text: qsTr("Show in File Manager"); onTriggered: FileTrayPanel.showInFileManager(row.store, row.path) }
                KorvelMenuItem { text: qsTr("Copy"); onTriggered: row.copyRequested() }
                KorvelMenuSeparator {}
                KorvelMenuItem { text: qsTr("Remove"); onTriggered: row.removeRequested() }
            }
        }

        Rectangle {
            y: 44 + 14
            width: body.width
            height: 1
            color: Tokens.separator
        }
    }
}
