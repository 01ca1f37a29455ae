import QtQuick
import Korvel.Rendering.Design
import Korvel.Settings
import ".."

GallerySheet {
    title: "Settings window and controls"
    Row {
        spacing: 16
        KorvelSettingsView {
            id: settings
            width: 584
            height: 560
            controller: Samples.settingsController()
            korvletsPage: Component {
                KorvelSettingsPage {
                    id: page
                    KorvelSettingsGroup {
                        title: "Appearance"
                        detail: "Shown on the rail"
                        slot: 0
                        KorvelSettingsRow {
                            label: "Icon colors"
                            KorvelSettingsIconStylePicker { controller: page.controller }
                        }
                        KorvelSettingsSeparator {}
                        KorvelSettingsRow {
                            label: "Background"
                            KorvelSettingsSurfaceStylePicker { controller: page.controller }
                        }
                    }
                    KorvelSettingsGroup {
                        title: "Meeting sound"
                        slot: 1
                        KorvelSettingsRow {
                            label: "Play a chime"
                            KorvelSettingsSwitch { checked: page.controller.preferences.meetingSoundEnabled }
                        }
                        KorvelSettingsSeparator {}
                        KorvelSettingsRow {
                            label: "Volume"
                            KorvelSettingsValue { value: 45; unit: "%" }
                        }
                        KorvelSettingsSeparator {}
                        KorvelSettingsRow {
                            label: "Show for"
                            KorvelSettingsValue { value: 2.5; fractionalDigits: 1; unit: KorvelSettingsFormat.secondsUnit }
                            KorvelSettingsPreviewButton { title: "Preview"; symbol: "play.fill" }
                        }
                    }
                    KorvelSettingsGroup {
                        title: "Switches"
                        slot: 2
                        KorvelSettingsRow {
                            label: "Off, on and disabled"
                            KorvelSettingsSwitch { checked: false }
                            KorvelSettingsSwitch { checked: true }
                            KorvelSettingsSwitch { checked: true; enabled: false }
                        }
                    }
                }
            }
        }
        Column {
            spacing: 12
            KorvelSettingsBackdrop {
                width: 240; height: 170
                Column {
                    x: 12; y: 12
                    spacing: 10
                    KorvelSettingsIconStylePicker {
                        width: 210
                        controller: settings.controller
                        enabled: false
                    }
                    GalleryLabel { text: "icon picker, disabled" }
                    KorvelSettingsGlassSurface { width: 210; height: 40; selected: true }
                    GalleryLabel { text: "selected plate" }
                }
            }
        }
    }
}
