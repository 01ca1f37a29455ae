import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Settings.Korvlets

// The "Language" group's rows: the application language menu (the desktop's language, then
// every interface language by its own name) and, once the choice differs from the override
// Korvel started with, a row to restart Korvel; otherwise a note on the meeting notes' language.
// Each choice is stored at once.
Column {
    id: settings
    required property KorvelAppLanguage language
    // The override in effect when the view was built; empty when none.
    property string launched
    // The menu's choice; empty follows the desktop.
    property string selection
    Component.onCompleted: {
        launched = language.override
        selection = launched
    }
    readonly property bool restartPending: selection !== launched

    width: parent ? parent.width : 0

    function choose(code) {
        if (code === selection)
            return
        selection = code
        language.set(code)
    }

    Item {
        width: parent.width
        height: 44
        Text {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, picker.x - 14 - 12)
            text: qsTr("App language")
            color: Tokens.dockText
            font.pixelSize: KorvelSettingsTheme.fontSize
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        KorvelSettingsPressStyle {
            id: picker
            objectName: "languagePicker"
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.ComboBox
            Accessible.name: qsTr("App language")
            Accessible.description: current.text
            onClicked: menu.popup(picker, 0, picker.height + 2)
            contentItem: Row {
                spacing: 6
                Text {
                    id: current
                    anchors.verticalCenter: parent.verticalCenter
                    text: settings.selection === "" ? settings.language.systemEntryTitle(settings.launched)
                                                    : settings.language.name(settings.selection)
                    color: Tokens.dockText
                    font.pixelSize: KorvelSettingsTheme.fontSize
                }
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 9; height: 11
                    name: "chevron.up.chevron.down"
                    pointSize: 9
                    color: Tokens.dockSecondary
                }
            }
            KorvelMenu {
                id: menu
                objectName: "languageMenu"
                KorvelMenuItem {
                    text: settings.language.systemEntryTitle(settings.launched)
                    checkable: true
                    checked: settings.selection === ""
                    onTriggered: settings.choose("")
                }
                KorvelMenuSeparator {}
                Repeater {
                    model: settings.language.supported
                    delegate: KorvelMenuItem {
                        required property string modelData
                        text: settings.language.name(modelData)
                        checkable: true
                        checked: settings.selection === modelData
                        onTriggered: settings.choose(modelData)
                    }
                }
            }
        }
    }

    Item {
        objectName: "restartRow"
        visible: settings.restartPending
        x: 14
        width: parent.width - 28
        height: visible ? Math.max(restartText.implicitHeight, restart.implicitHeight) + 13 : 0
        Text {
            id: restartText
            width: Math.max(0, restart.x - 8)
            text: qsTr("Restart Korvel to use the new language.")
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: Tokens.dockSecondary
        }
        KorvelSettingsPressStyle {
            id: restart
            objectName: "restartButton"
            anchors.right: parent.right
            anchors.verticalCenter: restartText.verticalCenter
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Restart now")
            onClicked: settings.language.relaunch()
            contentItem: Text {
                text: qsTr("Restart now")
                font.pixelSize: 11
                font.weight: Font.Medium
                color: KorvelSettingsTheme.accent
            }
        }
    }
    Text {
        objectName: "languageNote"
        visible: !settings.restartPending
        x: 14
        width: parent.width - 28
        height: visible ? implicitHeight + 13 : 0
        text: qsTr("Meeting notes are written in the language that was spoken.")
        wrapMode: Text.Wrap
        font.pixelSize: 11
        color: Tokens.dockSecondary
    }
}
