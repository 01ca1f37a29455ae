import QtQuick
import Korvel.Rendering.Design
import Korvel.Settings
import Korvel.Settings.Pages
import ".."

GallerySheet {
    title: "Settings: Feedback page (pin switched off, volume 0.456)"
    KorvelSettingsView {
        width: 584
        height: 560
        controller: Samples.settingsPagesController()
        Component.onCompleted: controller.select("Feedback")
        feedbackPage: Component { KorvelFeedbackPage { } }
    }
}
