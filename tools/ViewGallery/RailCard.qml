import QtQuick
import Korvel.Rendering.Design

// The rail's glass surface under a row of specimens, as they appear on the rail.
Item {
    id: card
    default property alias content: row.data
    property bool isGlass: true
    property real padding: 10
    implicitWidth: row.implicitWidth + 2 * padding
    implicitHeight: row.implicitHeight + 2 * padding
    LiquidGlassSurface {
        anchors.fill: parent
        isGlass: card.isGlass
        reducesTransparency: false
    }
    Row {
        id: row
        x: card.padding; y: card.padding
        spacing: 6
    }
}
