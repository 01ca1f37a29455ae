import QtQuick
import QtQuick.Templates as T
import Korvel.Rendering.Design
import Korvel.App.Rail

// The root of a rail's window: the glass shell, the strip of module items, the activity
// peek and the module panels, placed, faded and clipped for each frame as the C++ side
// computes them. The whole canvas takes dropped files; Escape closes the open module.
//
// Drawing rules for this view and every view it loads. Without a DRM render node Korvel draws
// with Qt Quick's software scene graph (App/KorvelLauncher.cpp), which draws no shader effect:
// a view that masks, glows or casts a shadow tests GraphicsInfo.api and draws a plainer form
// there. Masks are LayerMask (a shader baked at build time), only on OpenGL. The effects of
// Qt5Compat.GraphicalEffects live in files of their own (DockGlyphGlows, MediaShadows,
// KorvletDragShadow), loaded by address (Loader.source, never a type name) and only where
// shader effects are drawn: that module's plugin loads Qt's shader compiler, 8 MB resident
// (guarded by SoftwareEffects.MasksAndGlowsLoadNoShaderCompiler). Shapes sit in a
// WindowShapeLoader, made only while in a window: Qt 6.4's software renderer can crash on a
// shape that left its window and came back, as the rail's layers do.
Item {
    id: root
    required property QtObject view
    readonly property QtObject rail: view.rail
    property string hoveredID: ""
    width: 548
    height: 720
    focus: true
    Korvlet.usesColor: view.usesColor
    Keys.onEscapePressed: view.closeModule()

    // Focuses the field the open module takes keys in (the panel calls this once it has the keys).
    function focusShownModule() {
        for (let i = 0; i < modulePanels.count; ++i) {
            const panel = modulePanels.itemAt(i)
            if (panel && panel.moduleID === root.rail.selectedID)
                panel.focusKeyboardField()
        }
    }

    // Painted over the shell's bounds only: each frame of a reveal repaints and uploads that much.
    LiquidGlassSurface {
        readonly property rect area: root.view.shellRect
        x: area.x
        y: area.y
        width: area.width
        height: area.height
        visible: area.width > 0
        outline: root.view.shellInRect
        isGlass: root.view.isGlass
    }

    // Panels, clipped to the card short of the rail. The panels and the strip leave the
    // window while the rail is hidden and nothing of them shows: an item that changes makes
    // its window draw a frame even while it is hidden or clear (a live transcript, a running
    // clock).
    ClippedLayer {
        id: panels
        objectName: "railPanels"
        area: root.view.panelLayerRect
        clipPathData: root.view.panelClipSvg
        parent: root.rail.isRevealed || root.view.showsPanels ? root : null
        z: 1
        layer.enabled: masks && root.view.layerIDs.length > 0
        visible: root.view.layerIDs.length > 0
        Repeater {
            id: modulePanels
            model: root.view.modules
            delegate: KorvelModulePanel {
                id: panel
                readonly property int layerIndex: root.view.layerIDs.indexOf(panel.moduleID)
                view: root.view
                visible: layerIndex >= 0
                enabled: root.rail.isRevealed && root.rail.selectedID === panel.moduleID
                Accessible.ignored: !enabled
                z: layerIndex
                x: root.view.panelRect.x - panels.area.x
                y: root.view.panelRect.y - panels.area.y + (layerIndex >= 0 ? root.view.layerOffsets[layerIndex] : 0)
                width: root.view.panelRect.width
                height: root.view.panelRect.height
                opacity: layerIndex >= 0 ? root.view.layerOpacities[layerIndex] : 0
            }
        }
    }

    // The strip and the peek, clipped to the rail outline.
    ClippedLayer {
        id: stripLayer
        objectName: "railStripLayer"
        area: root.view.railLayerRect
        clipPathData: root.view.railClipSvg
        parent: root.rail.isRevealed || root.view.showsStrip ? root : null
        z: 2
        layer.enabled: masks

        Item {
            id: strip
            objectName: "railStrip"
            readonly property string tooltipText: root.view.stripTooltip
            x: root.view.railRect.x - stripLayer.area.x
            y: root.view.railRect.y - stripLayer.area.y
            width: root.view.railRect.width
            height: root.view.railRect.height
            opacity: root.view.railOpacity
            enabled: root.rail.isRevealed
            Accessible.ignored: !root.rail.isRevealed
            Accessible.role: Accessible.Grouping
            Accessible.name: qsTr("Korvel")
            Accessible.description: root.view.stripAccessibilityValue
            Accessible.onPressAction: root.view.togglePinFromAccessibility()
            T.ToolTip.text: root.view.stripTooltip
            T.ToolTip.visible: stripHover.hovered && root.view.stripTooltip.length > 0
            T.ToolTip.delay: Tokens.helpDelayMilliseconds

            HoverHandler { id: stripHover }
            Column {
                y: 12
                Repeater {
                    model: root.view.modules
                    delegate: ShelfItem {
                        id: shelfItem
                        required property int index
                        view: root.view
                        isHovered: root.hoveredID === shelfItem.module.id
                        transform: Translate { x: root.view.itemOffsets[shelfItem.index] ?? 0 }
                        HoverHandler {
                            onHoveredChanged: {
                                if (hovered)
                                    root.hoveredID = shelfItem.module.id
                                else if (root.hoveredID === shelfItem.module.id)
                                    root.hoveredID = ""
                            }
                        }
                    }
                }
            }
            // Pull-to-pin: measured in canvas points, taken before the items' buttons.
            DragHandler {
                id: pull
                target: null
                dragThreshold: 8
                grabPermissions: PointerHandler.CanTakeOverFromAnything
                property real startY: 0
                onActiveChanged: {
                    if (active) {
                        startY = strip.mapToItem(root, centroid.pressPosition).y
                    } else if (centroid.pressedButtons === Qt.NoButton) {
                        root.view.pullEnded(translation.x)
                    } else {
                        root.view.pullCancelled()
                    }
                }
                onTranslationChanged: if (active) root.view.pullChanged(translation.x, translation.y, startY)
                onCanceled: root.view.pullCancelled()
            }
        }

        // The peek of the presented module. A new module's peek rises from 10 pt below while
        // fading in, and the one it replaces rises 10 pt while fading out, on the new-peek
        // curve; each layer keeps its module until it has gone.
        Item {
            id: peek
            readonly property bool takesInput: !root.rail.isRevealed && root.rail.activityPeekID.length > 0
            property Item front: peekA
            x: root.view.peekRect.x - stripLayer.area.x
            y: root.view.peekRect.y - stripLayer.area.y
            width: root.view.peekRect.width
            height: root.view.peekRect.height
            opacity: root.view.peekOpacity
            PeekLayer { id: peekA; view: root.view; isFront: peek.front === peekA; takesInput: peek.takesInput }
            PeekLayer { id: peekB; view: root.view; isFront: peek.front === peekB; takesInput: peek.takesInput }
            Component.onCompleted: peekA.moduleID = root.view.presentedPeekID
            Connections {
                target: root.view
                function onPresentedPeekIDChanged() {
                    const incoming = peek.front === peekA ? peekB : peekA
                    peek.front.leave()
                    incoming.enter(root.view.presentedPeekID)
                    peek.front = incoming
                }
            }
        }
    }

    // The canvas's `area`, masked by the canvas-sized outline `clipPathData` when its layer is
    // on: a frame renders and masks only that area rather than the whole canvas. Its content
    // is placed in canvas coordinates less the area's origin. The software scene graph draws
    // no masks: there the area clips.
    component ClippedLayer: Item {
        id: clipped
        property rect area
        property string clipPathData
        readonly property bool masks: GraphicsInfo.api !== GraphicsInfo.Software
        clip: !masks
        x: area.x
        y: area.y
        width: Math.max(1, area.width)
        height: Math.max(1, area.height)
        layer.smooth: true
        layer.effect: LayerMask {
            maskSource: Item {
                width: clipped.width
                height: clipped.height
                visible: false
                PathMask {
                    x: -clipped.area.x
                    y: -clipped.area.y
                    width: 548
                    height: 720
                    visible: true
                    pathData: clipped.clipPathData
                }
            }
        }
    }

    // One module's peek in the peek slot; `phase` 1 is 10 pt below and clear, 0 in place,
    // −1 10 pt above and clear. It moves on the new-peek curve: the settle spring, or linear
    // under reduced motion.
    component PeekLayer: Item {
        id: peekLayer
        objectName: "peekLayer"
        required property QtObject view
        property bool isFront: false
        property bool takesInput: false
        property string moduleID
        property bool isLeaving: false
        // The module list is read in the condition, so the binding follows it when compiled.
        readonly property var module: view.moduleIDs.length >= 0 ? view.module(moduleID) : undefined
        property bool animates: false
        property real springPhase: 0
        property real linearPhase: 0
        readonly property real phase: Tokens.reducesMotion ? linearPhase : springPhase
        anchors.fill: parent
        visible: module.id !== undefined
        opacity: 1 - Math.min(1, Math.abs(phase))
        transform: Translate { y: 10 * peekLayer.phase }
        enabled: isFront && !isLeaving && takesInput
        Accessible.ignored: !enabled

        function enter(id) {
            isLeaving = false
            moduleID = id
            move(1, false)
            move(0, true)
        }
        function leave() {
            isLeaving = true
            move(-1, true)
        }
        function move(to, animated) {
            animates = animated
            springPhase = to
            linearPhase = to
        }
        // Gone once it has risen out of sight.
        onPhaseChanged: if (isLeaving && phase <= -1) moduleID = ""

        Behavior on springPhase {
            enabled: peekLayer.animates && !Tokens.reducesMotion
            SpringAnimation { spring: Tokens.settleSpring; damping: Tokens.settleDamping; epsilon: 0.005 }
        }
        Behavior on linearPhase {
            enabled: peekLayer.animates && Tokens.reducesMotion
            NumberAnimation { duration: Tokens.reducedSettleMilliseconds }
        }
        Loader {
            anchors.fill: parent
            active: peekLayer.visible
            sourceComponent: DockPeekItem {
                anchors.centerIn: parent
                view: peekLayer.view
                module: peekLayer.module
            }
        }
    }

    DropArea {
        anchors.fill: parent
        z: 3
        keys: ["text/uri-list"]
        onEntered: root.view.setDropHovering(true)
        onExited: root.view.setDropHovering(false)
        onDropped: drop => {
            drop.accepted = root.view.receiveDroppedUrls(drop.urls)
        }
    }
}
