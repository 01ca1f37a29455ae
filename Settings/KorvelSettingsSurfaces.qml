import QtQuick
import Korvel.Rendering.Design
import Korvel.Settings

// The four glass plates behind the current page's groups. On a page change they glide,
// stretch and fade on the selection spring from the old page's group frames to the new
// ones; a slot the page lacks collapses onto the bottom edge of its first plate. `scrollY`
// is the current page's scroll position. Takes no clicks; hidden from accessibility.
Item {
    id: root
    required property KorvelSettingsController controller
    property real scrollY: 0
    enabled: false
    Accessible.ignored: true

    readonly property bool morphing: controller.isMorphing

    Repeater {
        model: 4
        delegate: KorvelSettingsGlassSurface {
            id: plate
            required property int index
            objectName: "settingsPlate"
            // Revision and page are read in the conditions, so compiled bindings keep them.
            readonly property rect target: root.controller.surfaceRevision >= 0 && root.controller.page !== ""
                                           ? root.controller.plateRect(index) : Qt.rect(28, 0, 0, 0)
            readonly property bool shown: root.controller.surfaceRevision >= 0 && root.controller.page !== ""
                                          && root.controller.plateVisible(index)
            radius: 12
            x: target.x
            y: target.y - root.scrollY
            width: target.width
            height: target.height
            opacity: shown ? 1 : 0
            Behavior on x { enabled: root.morphing; KorvelSettingsSpring { spring: "selection" } }
            Behavior on y { enabled: root.morphing; KorvelSettingsSpring { spring: "selection" } }
            Behavior on width { enabled: root.morphing; KorvelSettingsSpring { spring: "selection" } }
            Behavior on height { enabled: root.morphing; KorvelSettingsSpring { spring: "selection" } }
            Behavior on opacity { enabled: root.morphing; KorvelSettingsSpring { spring: "selection" } }
        }
    }
}
