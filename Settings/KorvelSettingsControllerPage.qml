import QtQuick
import Korvel.Rendering.Design
import Korvel.Settings

// A page of the settings window's own: the layout its groups follow is the settings
// controller, which `settings` names with its preferences.
KorvelSettingsPage {
    readonly property KorvelSettingsController settings: controller as KorvelSettingsController
}
