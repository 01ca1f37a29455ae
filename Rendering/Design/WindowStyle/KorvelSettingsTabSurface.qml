import QtQuick
import Korvel.Rendering.Design.WindowStyle

// The tab row's highlight: a selected glass capsule over tab `position` of `count`, which
// swells by up to 9 pt between two tabs while `position` travels.
Item {
    id: root
    property real position: 0
    property int count: 5
    readonly property rect highlight: KorvelSettingsGeometry.tabHighlightRect(width, height, position, count)
    enabled: false
    Accessible.ignored: true

    KorvelSettingsGlassSurface {
        x: root.highlight.x
        y: root.highlight.y
        width: root.highlight.width
        height: root.highlight.height
        radius: height / 2
        selected: true
    }
}
