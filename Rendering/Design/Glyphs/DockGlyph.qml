import QtQuick
import Korvel.Rendering.Design.Glyphs
import Korvel.Rendering.Design.Symbols
import Korvel.Rendering.Design.Tokens

// A module's resting icon on the rail: its symbol in the accent, brighter when selected,
// hovered or active, and the recorder's red dot while it records.
Item {
    id: root
    property string kind
    property color accent: Korvlet.accent
    property bool isSelected: false
    property bool isHovered: false
    property bool isActive: false
    // The symbol's size; larger where the glyph stands in for a picture.
    property real symbolSize: 24
    readonly property bool usesColor: Korvlet.usesColor

    implicitWidth: 48
    implicitHeight: 48
    enabled: false
    Accessible.ignored: true

    readonly property color tint: Tokens.withOpacity(root.accent,
        Glyphs.moduleOpacity(root.isSelected, root.isHovered, root.isActive, root.usesColor))

    SymbolIcon {
        visible: root.kind !== "calculator"
        anchors.centerIn: parent
        width: root.symbolSize; height: root.symbolSize
        pointSize: root.symbolSize
        name: Glyphs.moduleSymbol(root.kind)
        color: root.tint
    }
    // The calculator draws its own outline rather than a symbol of the icon table.
    CalculatorGlyph {
        visible: root.kind === "calculator"
        anchors.centerIn: parent
        width: root.symbolSize; height: root.symbolSize
        size: root.symbolSize
        color: root.tint
    }
    Rectangle {
        visible: Glyphs.showsRecordingDot(root.kind, root.isActive)
        width: 4; height: 4; radius: 2
        color: Tokens.recordingRed
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 2
    }
}
