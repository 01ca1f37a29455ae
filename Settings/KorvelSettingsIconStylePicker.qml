import QtQuick
import Korvel.Settings

// "Individual" / "Monochrome": the preferences' icon style.
KorvelSettingsSegmentedPicker {
    required property KorvelSettingsController controller
    titles: controller.iconStyleTitles
    selectedIndex: controller.preferences && !controller.preferences.usesColorIcons ? 1 : 0
    accessibleLabel: qsTr("Icon colors")
    onActivated: index => controller.setPreference("iconStyle", index === 0 ? "color" : "monochrome")
}
