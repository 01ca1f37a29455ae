import QtQuick
import Korvel.Rendering.Design
import Korvel.Settings
import Korvel.Settings.Korvlets
import ".."

GallerySheet {
    title: "Settings: Korvlets page"
    Row {
        spacing: 16
        KorvelSettingsView {
            width: 584
            height: 1010
            controller: Samples.korvletsSettings(false)
            korvletsPage: Component {
                KorvelKorvletsPage {
                    displays: Samples.displaySettings()
                    language: Samples.appLanguage()
                }
            }
        }
        Column {
            spacing: 12
            KorvelSettingsBackdrop {
                width: 400
                height: 44 * 8 + 24
                KorvletSettingsList {
                    x: 12; y: 12
                    width: 376
                    controller: KorvletSettingsListController {
                        settings: Samples.korvletsSettings(true)
                        Component.onCompleted: gestureChanged("media", 14, 40)
                    }
                }
            }
            GalleryLabel { text: "monochrome, media dragged down one slot" }
        }
    }
}
