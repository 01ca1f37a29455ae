import QtQuick
import Korvel.Rendering.Design
import Korvel.Settings
import Korvel.Settings.Korvlets

// The connected displays, one 48 pt row each: the display's symbol (a laptop for a built-in
// panel), its name shortened in the middle, and a "Show Korvel" switch that gives or takes
// the display's rail at once.
Column {
    id: displays
    required property KorvelDisplaySettingsModel model
    width: parent ? parent.width : 0

    Repeater {
        model: displays.model
        delegate: Item {
            id: row
            required property int index
            required property string name
            required property string symbol
            required property bool isEnabled
            required property bool isLast
            objectName: "displayRow"
            width: displays.width
            height: 48

            Row {
                x: 14
                width: parent.width - 28
                height: parent.height
                spacing: 12
                SymbolIcon {
                    objectName: "displaySymbol"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22; height: 16
                    name: row.symbol
                    pointSize: 16
                    color: row.isEnabled ? KorvelSettingsTheme.accent : Tokens.dockSecondary
                    Accessible.ignored: true
                }
                Text {
                    objectName: "displayName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, parent.width - 22 - caption.implicitWidth - toggle.width - 3 * parent.spacing - 12)
                    text: row.name
                    textFormat: Text.PlainText
                    font.pixelSize: KorvelSettingsTheme.fontSize
                    color: Tokens.dockText
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                }
                Item { width: 12; height: 1 }
                Text {
                    id: caption
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Show Korvel")
                    font.pixelSize: 10
                    color: Tokens.dockSecondary
                }
                KorvelSettingsSwitch {
                    id: toggle
                    objectName: "displaySwitch"
                    anchors.verticalCenter: parent.verticalCenter
                    accessibleLabel: displays.model.switchLabel(row.name)
                    checked: row.isEnabled
                    onToggled: on => displays.model.setEnabled(row.index, on)
                }
            }
            KorvelSettingsSeparator {
                anchors.bottom: parent.bottom
                visible: !row.isLast
            }
        }
    }
}
