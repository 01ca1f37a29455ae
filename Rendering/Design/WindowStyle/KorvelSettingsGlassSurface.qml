import QtQuick
import Korvel.Rendering.Design.WindowStyle
import Korvel.Rendering.Design.Tokens

// A glass plate of the settings windows, filling the item: a rounded rectangle of `radius`
// (a capsule at half the height), plain or `selected`. Its shadow reaches past the item.
// Decorative: takes no clicks, hidden from accessibility.
Item {
    id: root
    property real radius: 12
    property bool selected: false
    enabled: false
    Accessible.ignored: true

    KorvelSettingsPlate {
        id: plate
        anchors.fill: parent
        anchors.margins: -plate.inset
        radius: root.radius
        selected: root.selected
        reducesTransparency: Tokens.reducesTransparency
    }
}
