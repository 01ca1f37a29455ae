import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Settings
import Korvel.Settings.Korvlets

// "Your Korvlets": one 44 pt row per module in the user's order, each with a drag area
// (handle, glyph, title), a colour well and a switch. The rows stand in a fixed-height stack
// and are placed by offsets, so a reorder only slides them. Dragging a row past 4 pt moves it
// (the controller decides the slot and writes the order); Escape, the application turning
// inactive or the list going away put the order back. A row's context menu (the Menu key or
// Shift+F10 opens it), its decrease and increase actions, and Alt+Up / Alt+Down move it one
// slot. Up and Down go from row to row, and Tab follows the rows in their shown order.
FocusScope {
    id: list
    required property KorvletSettingsListController controller
    readonly property real rowHeight: controller.rowHeight
    readonly property int rowCount: controller.order.length

    width: parent ? parent.width : 0
    implicitHeight: rowHeight * rowCount
    height: implicitHeight

    Keys.onEscapePressed: event => {
        event.accepted = controller.draggedID !== ""
        controller.cancelDrag()
    }

    // The row shown at `place`; null past either end.
    function rowAt(place) {
        for (let i = 0; i < rowRepeater.count; ++i) {
            const row = rowRepeater.itemAt(i)
            if (row && row.place === place)
                return row
        }
        return null
    }
    // Tab leaves the rows where the item tree does, whatever their shown order.
    function leave(forward) {
        const edge = rowRepeater.itemAt(forward ? rowRepeater.count - 1 : 0)
        const next = edge ? (forward ? edge.lastControl : edge.firstControl).nextItemInFocusChain(forward) : null
        if (next)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }
    Connections {
        target: list.controller
        function onDragStarted() { list.forceActiveFocus() }
    }
    onVisibleChanged: if (!visible) controller.cancelDrag()
    Component.onDestruction: controller.cancelDrag()

    Repeater {
        id: rowRepeater
        model: list.controller.rows
        delegate: Item {
            id: row
            required property string moduleID
            required property string title
            required property string detail
            required property string symbol
            required property color accent
            // The revision is read in the conditions, so the bindings follow it when compiled.
            readonly property int place: list.controller.revision >= 0 ? list.controller.indexOf(moduleID) : -1
            readonly property bool dragged: list.controller.draggedID === moduleID
            readonly property bool enabledModule: list.controller.revision >= 0 && list.controller.isEnabled(moduleID)
            readonly property bool lifted: dragged && !Tokens.reducesMotion
            objectName: "korvletRow"
            readonly property Item firstControl: dragArea
            readonly property Item lastControl: toggle
            visible: place >= 0
            width: list.width
            height: list.rowHeight
            z: dragged ? 1 : 0
            x: dragged ? Math.max(-6, Math.min(6, list.controller.translationX * 0.12)) : 0
            y: dragged ? list.rowHeight * list.controller.draggedInitialIndex + list.controller.translationY
                       : list.rowHeight * Math.max(place, 0)
            Behavior on y {
                enabled: !row.dragged && !Tokens.reducesMotion
                NumberAnimation { duration: KorvelSettingsMotion.reorderMilliseconds; easing: KorvelSettingsMotion.reorder }
            }

            property real liftScaleX: lifted ? 1.008 : 1
            property real liftScaleY: lifted ? 1.025 : 1
            Behavior on liftScaleX { enabled: !Tokens.reducesMotion; KorvelSettingsSpring { spring: "control" } }
            Behavior on liftScaleY { enabled: !Tokens.reducesMotion; KorvelSettingsSpring { spring: "control" } }
            transform: Scale {
                origin.x: row.width / 2
                origin.y: row.height / 2
                xScale: row.liftScaleX
                yScale: row.liftScaleY
            }

            Loader {
                anchors.fill: background
                anchors.topMargin: 5
                anchors.bottomMargin: -5
                active: row.dragged && GraphicsInfo.api !== GraphicsInfo.Unknown && GraphicsInfo.api !== GraphicsInfo.Software
                source: Qt.resolvedUrl("KorvletDragShadow.qml")
            }
            Rectangle {
                id: background
                anchors.fill: parent
                radius: 10
                color: row.dragged ? KorvelSettingsTheme.selectedSurface : "transparent"
                border.width: row.dragged ? 0.7 : 0
                border.color: Tokens.withOpacity(KorvelSettingsTheme.accent, Tokens.dragRowBorderAlpha)
            }
            Rectangle {
                visible: !row.dragged && row.place < list.rowCount - 1
                anchors.bottom: parent.bottom
                x: 14
                width: parent.width - 28
                height: 1
                color: Tokens.settingsSeparator
            }

            // A hidden page is only disabled, and a handler there would still see the pointer.
            HoverHandler { id: hover; enabled: row.enabled }
            ToolTip.text: row.detail
            ToolTip.visible: hover.hovered && !row.dragged && row.detail.length > 0
            ToolTip.delay: Tokens.helpDelayMilliseconds

            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: rowMenu.popup()
            }
            KorvelMenu {
                id: rowMenu
                KorvelMenuItem {
                    text: qsTr("Move up")
                    enabled: list.controller.revision >= 0 && list.controller.canMove(row.moduleID, -1)
                    onTriggered: list.controller.move(row.moduleID, -1)
                }
                KorvelMenuItem {
                    text: qsTr("Move down")
                    enabled: list.controller.revision >= 0 && list.controller.canMove(row.moduleID, 1)
                    onTriggered: list.controller.move(row.moduleID, 1)
                }
            }

            Row {
                x: 14
                width: parent.width - 28
                height: parent.height
                spacing: 12

                Item {
                    id: dragArea
                    objectName: "korvletDragArea"
                    width: parent.width - well.width - toggle.width - 2 * parent.spacing
                    height: parent.height
                    activeFocusOnTab: true

                    Accessible.role: Accessible.ListItem
                    Accessible.name: row.title
                    Accessible.description: qsTr("Drag to reorder")
                    Accessible.onDecreaseAction: list.controller.move(row.moduleID, -1)
                    Accessible.onIncreaseAction: list.controller.move(row.moduleID, 1)
                    Keys.onPressed: event => {
                        const vertical = event.key === Qt.Key_Up || event.key === Qt.Key_Down
                        const step = event.key === Qt.Key_Up ? -1 : 1
                        if ((event.modifiers & Qt.AltModifier) && vertical) {
                            list.controller.move(row.moduleID, step)
                            event.accepted = true
                        } else if (event.modifiers === Qt.NoModifier && vertical) {
                            const next = list.rowAt(row.place + step)
                            if (next)
                                next.firstControl.forceActiveFocus(Qt.TabFocusReason)
                            event.accepted = true
                        } else if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && event.modifiers === Qt.ShiftModifier)) {
                            rowMenu.popup(dragArea, 0, dragArea.height)
                            event.accepted = true
                        } else if (event.key === Qt.Key_Backtab && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier))) {
                            const previous = list.rowAt(row.place - 1)
                            if (previous)
                                previous.lastControl.forceActiveFocus(Qt.BacktabFocusReason)
                            else
                                list.leave(false)
                            event.accepted = true
                        } else {
                            event.accepted = false
                        }
                    }
                    FocusRing {
                        radius: 8
                        inset: 0
                    }

                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 10; height: 10
                            name: "line.3.horizontal"
                            pointSize: 9
                            color: row.dragged ? KorvelSettingsTheme.accent : Tokens.withOpacity(Tokens.dockSecondary, Tokens.dragHandleAlpha)
                        }
                        Item {
                            objectName: "korvletGlyph"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 22; height: 16
                            readonly property color tint: list.controller.revision >= 0
                                                             ? list.controller.glyphColor(row.moduleID, row.accent) : "transparent"
                            SymbolIcon {
                                visible: row.moduleID !== "calculator"
                                anchors.centerIn: parent
                                width: 16; height: 16
                                name: row.symbol
                                pointSize: 16
                                color: parent.tint
                            }
                            CalculatorGlyph {
                                visible: row.moduleID === "calculator"
                                anchors.centerIn: parent
                                width: 16; height: 16
                                size: 16
                                color: parent.tint
                            }
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.max(0, dragArea.width - 10 - 22 - 24)
                            text: row.title
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            font.weight: Font.Medium
                            color: row.enabledModule ? Tokens.dockText : Tokens.dockSecondary
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }

                    DragHandler {
                        id: drag
                        objectName: "korvletDragHandler"
                        target: null
                        dragThreshold: 4
                        grabPermissions: PointerHandler.CanTakeOverFromItems | PointerHandler.CanTakeOverFromHandlersOfDifferentType
                        // The first transition that ends the grab tells a release (completed)
                        // from a grab taken away; Qt may report a cancel after the release.
                        property bool ended: true
                        function finish(completed) {
                            if (ended)
                                return
                            ended = true
                            list.controller.gestureEnded(row.moduleID, completed)
                        }
                        onTranslationChanged: if (active) list.controller.gestureChanged(row.moduleID, translation.x, translation.y)
                        onGrabChanged: (transition, point) => {
                            if (transition === PointerDevice.UngrabExclusive)
                                finish(true)
                            else if (transition === PointerDevice.CancelGrabExclusive
                                     || transition === PointerDevice.OverrideGrabExclusive)
                                finish(false)
                        }
                        onActiveChanged: {
                            if (active) {
                                ended = false
                                list.controller.gestureChanged(row.moduleID, translation.x, translation.y)
                            } else {
                                Qt.callLater(() => drag.finish(true))
                            }
                        }
                    }
                }

                KorvelIconColorWell {
                    id: well
                    objectName: "korvletColorWell"
                    anchors.verticalCenter: parent.verticalCenter
                    title: list.controller.colorWellTitle(row.title)
                    color: list.controller.revision >= 0 ? list.controller.wellColor(row.moduleID, row.accent)
                                                         : "transparent"
                    enabled: list.controller.usesColorIcons
                    onPreviewed: shown => list.controller.previewIconColor(row.moduleID, shown)
                    onPicked: chosen => list.controller.setIconColor(row.moduleID, chosen)
                    onCancelled: list.controller.cancelIconColor(row.moduleID)
                }
                KorvelSettingsSwitch {
                    id: toggle
                    objectName: "korvletSwitch"
                    anchors.verticalCenter: parent.verticalCenter
                    accessibleLabel: row.title
                    checked: row.enabledModule
                    onToggled: on => list.controller.setEnabled(row.moduleID, on)
                    // Ctrl+Tab is the tab bar's.
                    Keys.onTabPressed: event => {
                        if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier)) {
                            event.accepted = false
                            return
                        }
                        const next = list.rowAt(row.place + 1)
                        if (next)
                            next.firstControl.forceActiveFocus(Qt.TabFocusReason)
                        else
                            list.leave(true)
                    }
                }
            }
        }
    }
}
