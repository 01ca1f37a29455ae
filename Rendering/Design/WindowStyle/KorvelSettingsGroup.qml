import QtQuick
import Korvel.Rendering.Design.WindowStyle
import Korvel.Rendering.Design.Tokens

// A titled group of a settings page: a one-line header (title, and `detail` at the trailing
// end) above the group's rows, which sit on the glass plate of their slot. Place it directly
// in a KorvelSettingsPage; it takes the page's key and controller from there, and `slot` is
// its place on the page from 0. A group without title and detail has no header line.
//
// While another page shows, the group moves onto that page's group of the same slot (or the
// bottom edge of its first group) and its rows are masked to that group's height, so the
// plates seem to reshape; the header is never clipped. The rows' frame is published for the
// plates while the group is visible.
Item {
    id: group
    property string title
    property string detail
    property int slot: 0
    property string page: parent && parent.key !== undefined ? parent.key : ""
    property KorvelSettingsLayout controller: parent && parent.controller !== undefined ? parent.controller : null
    default property alias content: rows.data

    width: parent ? parent.width : 0
    readonly property bool hasHeader: title.length > 0 || detail.length > 0
    implicitHeight: clipper.y + rows.implicitHeight
    height: implicitHeight

    readonly property bool reduced: Tokens.reducesMotion
    readonly property bool active: !controller || controller.page === page
    readonly property var motion: KorvelSettingsGeometry.contentMotion(active, controller ? controller.pageDirection : 1,
                                                                       slot, reduced)
    // The frames' revision and the selected page are read in the conditions: compiled
    // bindings drop a read whose value goes unused, and the dependency with it.
    readonly property real targetOffset: controller && controller.surfaceRevision >= 0 && controller.page !== ""
                                         ? controller.sectionOffset(page, slot) : 0
    readonly property var targetMask: controller && controller.surfaceRevision >= 0 && controller.page !== ""
                                      ? controller.sectionHeight(slot) : null

    // Offset and mask follow a page change on the selection spring; other layout changes
    // (a list growing) apply at once so rows are never clipped while they grow.
    readonly property bool morphing: controller ? controller.isMorphing : false

    property real shownOffset: targetOffset
    Behavior on shownOffset { enabled: group.morphing; KorvelSettingsSpring { spring: "selection" } }
    property real shownMask: targetMask === null || targetMask === undefined ? rows.implicitHeight : targetMask
    Behavior on shownMask { enabled: group.morphing && group.laidOut; KorvelSettingsSpring { spring: "selection" } }
    // Set once the rows were first laid out: a group built as its page first shows opens at
    // its full height at once rather than growing from nothing, clipping its rows meanwhile.
    property bool laidOut: false

    property real scaleX: motion.scaleX
    property real scaleY: motion.scaleY
    property real motionX: motion.x
    property real motionY: motion.y
    Behavior on scaleX { enabled: !group.reduced; KorvelSettingsSpring { spring: "selection" } }
    Behavior on scaleY { enabled: !group.reduced; KorvelSettingsSpring { spring: "selection" } }
    Behavior on motionX { enabled: !group.reduced; KorvelSettingsSpring { spring: "selection" } }
    Behavior on motionY { enabled: !group.reduced; KorvelSettingsSpring { spring: "selection" } }

    Item {
        id: header
        width: parent.width
        height: group.hasHeader ? 16 : 0
        visible: group.hasHeader
        transform: [
            Scale { origin.x: header.width / 2; xScale: group.scaleX; yScale: group.scaleY },
            Translate { x: group.motionX; y: group.motionY + group.shownOffset }
        ]
        Text {
            id: titleText
            objectName: "groupTitle"
            x: 2
            width: Math.min(implicitWidth, parent.width - 4 - (detailText.visible ? detailText.implicitWidth + 8 : 0))
            anchors.verticalCenter: parent.verticalCenter
            text: group.title
            color: Tokens.dockSecondary
            font.pixelSize: 11
            font.weight: Font.Medium
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            id: detailText
            objectName: "groupDetail"
            visible: group.detail.length > 0
            anchors.right: parent.right
            anchors.rightMargin: 2
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width - 4 - titleText.width - 8)
            text: group.detail
            color: Tokens.withOpacity(Tokens.dockSecondary, Tokens.detailTextAlpha)
            font.pixelSize: 10
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignRight
        }
    }

    Item {
        id: clipper
        objectName: "groupContent"
        y: group.hasHeader ? header.height + 9 : 0
        width: parent.width
        height: Math.max(0, group.shownMask)
        clip: true
        transform: [
            Scale { origin.x: clipper.width / 2; xScale: group.scaleX; yScale: group.scaleY },
            Translate { x: group.motionX; y: group.motionY + group.shownOffset }
        ]
        Column {
            id: rows
            width: parent.width
            onImplicitHeightChanged: if (implicitHeight > 0 && !group.laidOut) Qt.callLater(() => group.laidOut = true)
        }
    }

    // The rows' layout frame in the page area: the page sits at its origin there, the
    // group in the page.
    readonly property point pageOrigin: parent && parent.origin !== undefined ? parent.origin : Qt.point(0, 0)
    readonly property rect frame: Qt.rect(pageOrigin.x + (parent ? parent.x : 0) + x,
                                          pageOrigin.y + (parent ? parent.y : 0) + y + clipper.y,
                                          width, rows.implicitHeight)
    property string publishedPage
    property int publishedSlot: -1
    function publish() {
        if (publishedSlot >= 0 && controller && (publishedPage !== page || publishedSlot !== slot || !visible))
            controller.removeSurfaceFrame(publishedPage, publishedSlot)
        publishedSlot = -1
        if (!controller || !visible || page.length === 0)
            return
        controller.setSurfaceFrame(page, slot, frame)
        publishedPage = page
        publishedSlot = slot
    }
    onFrameChanged: publish()
    onVisibleChanged: publish()
    onPageChanged: publish()
    onSlotChanged: publish()
    onControllerChanged: publish()
    Component.onCompleted: publish()
    Component.onDestruction: if (controller && publishedSlot >= 0) controller.removeSurfaceFrame(publishedPage, publishedSlot)
}
