import QtQuick
import Korvel.Rendering.Design
import Korvel.Settings
import Korvel.Updates
import ".."

GallerySheet {
    title: "About page: no update feed, checked, install waiting"
    Row {
        spacing: 16
        Repeater {
            model: ["noFeed", "checked", "waiting"]
            KorvelSettingsView {
                id: settings
                required property string modelData
                readonly property var updates: Samples.updateController(modelData)
                width: 584
                height: 430
                controller: Samples.settingsController()
                aboutPage: Component {
                    KorvelUpdateSettings { updates: settings.updates }
                }
                Component.onCompleted: controller.select("About")
            }
        }
    }
}
