import QtQuick
import Korvel.Rendering.Design
import Korvel.Settings
import Korvel.Settings.Pages
import ".."

GallerySheet {
    title: "Settings: Activity page and launch at login"
    Row {
        spacing: 16
        KorvelSettingsView {
            id: settings
            width: 584
            height: 860
            controller: Samples.settingsPagesController()
            Component.onCompleted: controller.select("Activity")
            Component {
                id: loginView
                KorvelLoginItemSettings { controller: Samples.loginItem("on") }
            }
            Component {
                id: shortcutRow
                KorvelSettingsRow { label: "Search clipboard" }
            }
            Component {
                id: markRow
                KorvelSettingsRow { label: "Mark moment" }
            }
            activityPage: Component {
                KorvelActivityPage {
                    loginItemContent: loginView
                    clipboardShortcutContent: shortcutRow
                    markMomentShortcutContent: markRow
                }
            }
        }
        Column {
            spacing: 12
            Repeater {
                model: ["approval", "failed"]
                Column {
                    required property string modelData
                    spacing: 6
                    KorvelSettingsBackdrop {
                        width: 360
                        height: login.height + 24
                        KorvelSettingsGlassSurface {
                            x: 12; y: 12
                            width: 336
                            height: login.height
                        }
                        KorvelLoginItemSettings {
                            id: login
                            x: 12; y: 12
                            width: 336
                            controller: Samples.loginItem(modelData)
                        }
                    }
                    GalleryLabel { text: "launch at login, " + modelData }
                }
            }
        }
    }
}
