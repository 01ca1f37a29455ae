import QtQuick
import Korvel.Settings

// "Black" / "Liquid Glass": the preferences' surface style. It has no disabled look.
KorvelSettingsSegmentedPicker {
    required property KorvelSettingsController controller
    titles: controller.surfaceStyleTitles
    selectedIndex: controller.preferences && controller.preferences.glassSurface ? 1 : 0
    dimsWhenDisabled: false
    accessibleLabel: qsTr("Background")
    onActivated: index => controller.setPreference("surfaceStyle", index === 0 ? "black" : "glass")
}
