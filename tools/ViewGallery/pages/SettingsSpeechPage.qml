import QtQuick
import Korvel.Rendering.Design
import Korvel.Settings
import Korvel.Settings.Pages
import ".."

GallerySheet {
    title: "Settings: Speech page and the speech model's states"
    Row {
        spacing: 16
        KorvelSettingsView {
            width: 584
            height: 420
            controller: Samples.settingsPagesController()
            Component.onCompleted: controller.select("Speech")
            Component {
                id: transcriptionStatus
                KorvelTranscriptionSettings { status: Samples.speechModelStatus("downloadRequired") }
            }
            speechPage: Component { KorvelSpeechPage { transcriptionContent: transcriptionStatus } }
        }
        KorvelSettingsBackdrop {
            width: 380
            height: states.height + 24
            Column {
                id: states
                x: 14; y: 12
                width: 352
                spacing: 16
                Repeater {
                    model: ["ready", "downloadRequired", "downloading", "failed", "checking", "unavailable"]
                    Column {
                        required property string modelData
                        width: parent.width
                        spacing: 4
                        GalleryLabel { text: modelData; color: Tokens.dockSecondary }
                        KorvelTranscriptionSettings { status: Samples.speechModelStatus(modelData) }
                    }
                }
            }
        }
    }
}
