import QtQuick
import Korvel.Rendering.Design
import Korvel.Settings

// The read-out beside a slider: `value` with exactly `fractionalDigits` digits in the
// current locale, its digits rolling, then `unit` (1 pt away for "%", else 4 pt), in the
// accent. One accessible element: the number, a space and the unit.
Row {
    id: root
    property real value: 0
    property string unit
    property int fractionalDigits: 0
    property real fontSize: 12
    readonly property string text: KorvelSettingsFormat.valueText(value, fractionalDigits)
    readonly property color tint: Tokens.withOpacity(KorvelSettingsTheme.accent, Tokens.settingsValueAlpha)

    spacing: KorvelSettingsFormat.unitSpacing(unit)
    Accessible.role: Accessible.StaticText
    Accessible.name: KorvelSettingsFormat.accessibleText(value, fractionalDigits, unit)

    DockMechanicalCounter {
        id: counter
        objectName: "valueCounter"
        value: KorvelSettingsFormat.counterValue(root.value, root.fractionalDigits)
        text: root.text
        fontSize: root.fontSize
        color: root.tint
        Accessible.ignored: true
    }
    Text {
        objectName: "valueUnit"
        height: counter.height
        verticalAlignment: Text.AlignVCenter
        text: root.unit
        font.family: "monospace"
        font.pixelSize: root.fontSize
        font.weight: Font.Medium
        color: root.tint
        Accessible.ignored: true
    }
}
