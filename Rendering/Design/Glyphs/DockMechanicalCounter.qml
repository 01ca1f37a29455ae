import QtQuick
import Korvel.Rendering.Design.Glyphs

// A short formatted number (04:59, 12) in the fixed font whose changed digits roll like a
// mechanical counter. Places are counted from the end, so "9:59" → "10:00" keeps the units.
Row {
    id: root
    property int value
    property string text
    property real fontSize: 9
    property color color: "white"

    spacing: 0
    layoutDirection: Qt.RightToLeft
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Repeater {
        model: Glyphs.counterPlaces(root.text)
        delegate: Item {
            id: place
            required property int index
            readonly property string character: Glyphs.characterAtPlace(root.text, index)
            visible: character.length > 0
            width: Glyphs.counterCellWidth(character, root.fontSize)
            height: Glyphs.counterCellHeight(root.fontSize)
            Accessible.ignored: true

            // Made only where a separator stands: a rail holds many idle counters.
            Loader {
                active: Glyphs.isSeparator(place.character)
                anchors.centerIn: parent
                sourceComponent: Text {
                    text: ":"
                    font.family: "monospace"
                    font.pixelSize: root.fontSize
                    font.weight: Font.Medium
                    color: root.color
                }
            }
            DockMechanicalDigit {
                visible: !Glyphs.isSeparator(place.character)
                anchors.centerIn: parent
                character: place.character
                value: root.value
                fontSize: root.fontSize
                color: root.color
            }
        }
    }
}
