import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Settings
import Korvel.Settings.Korvlets

// The Korvlets page: the module list, the icon colours and rail background, the displays
// (only when the host gives a display list) and the application language (only when the host
// gives one). Every group keeps its slot, so a missing one moves no plate.
KorvelSettingsControllerPage {
    id: page
    property KorvelDisplaySettingsModel displays
    property KorvelAppLanguage language

    // Takes the rows once per controller, so a reorder only moves them.
    KorvletSettingsListController {
        id: listController
        settings: page.settings
    }

    KorvelSettingsGroup {
        title: qsTr("Your Korvlets")
        detail: qsTr("Drag to reorder")
        slot: 0
        KorvletSettingsList {
            controller: listController
        }
    }

    KorvelSettingsGroup {
        title: qsTr("Appearance")
        slot: 1
        KorvelSettingsRow {
            label: qsTr("Icon colors")
            spacing: 12
            KorvelSettingsPressStyle {
                objectName: "resetIconColors"
                anchors.verticalCenter: parent.verticalCenter
                enabled: listController.hasIconColors
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Reset")
                ToolTip.text: qsTr("Restore the original Korvlet colors")
                ToolTip.visible: hovered
                ToolTip.delay: Tokens.helpDelayMilliseconds
                onClicked: listController.resetIconColors()
                contentItem: Text {
                    text: qsTr("Reset")
                    font.pixelSize: 10
                    color: Tokens.dockSecondary
                }
            }
            KorvelSettingsIconStylePicker { controller: page.settings }
        }
        KorvelSettingsSeparator {}
        KorvelSettingsRow {
            label: qsTr("Background")
            KorvelSettingsSurfaceStylePicker { controller: page.settings }
        }
    }

    KorvelSettingsGroup {
        title: qsTr("Displays")
        detail: qsTr("Choose where it appears")
        slot: 2
        visible: page.displays !== null
        Loader {
            width: parent.width
            active: page.displays !== null
            sourceComponent: Component { KorvelDisplaySettings { model: page.displays } }
        }
    }

    KorvelSettingsGroup {
        title: qsTr("Language")
        slot: 3
        visible: page.language !== null
        Loader {
            width: parent.width
            active: page.language !== null
            sourceComponent: Component { KorvelLanguageSettings { language: page.language } }
        }
    }
}
