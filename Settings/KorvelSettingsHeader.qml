import QtQuick
import Korvel.Rendering.Design

// The settings window's header: the product mark in the accent and "Korvel Settings".
// It never animates.
Row {
    spacing: 10
    height: 26

    KorvelSettingsMark {
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        color: KorvelSettingsTheme.accent
        Accessible.ignored: true
    }
    Text {
        objectName: "settingsTitle"
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Korvel Settings")
        color: Tokens.dockText
        font.pixelSize: 16
        font.weight: Font.Medium
        font.letterSpacing: -0.25
        maximumLineCount: 1
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}
