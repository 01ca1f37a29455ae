import QtQuick
import Korvel.Rendering.Design
import Korvel.Settings
import Korvel.Meetings.Views
import ".."

GallerySheet {
    title: "Meeting settings: the page with a scheduler message, learned spellings shown and the local language model off; the language-model row's states; the page with nothing learned"
    Row {
        spacing: 16
        KorvelSettingsBackdrop {
            width: 560
            height: settingsPage.implicitHeight + 24
            MeetingAutoRecordingSettingsView {
                id: settingsPage
                y: 12
                width: parent.width
                store: Samples.meetingStore("ready")
                preferences: Samples.recordingPreferences("learned")
                scheduler: Samples.meetingScheduler("Scheduled recording needs calendar access. Choose a calendar folder in the Agenda.")
                intelligence: Samples.meetingIntelligence("notEnabled")
                accent: KorvelSettingsTheme.accent
                switchStyle: Component { KorvelSettingsSwitch {} }
                Component.onCompleted: model.toggleVocabulary()
            }
        }
        Column {
            spacing: 16
            KorvelSettingsBackdrop {
                width: 420
                height: states.height + 24
                Column {
                    id: states
                    x: 14; y: 12
                    width: 392
                    Korvlet.accent: KorvelSettingsTheme.accent
                    Repeater {
                        model: ["available", "notEnabled", "modelNotReady", "unavailable", "noModel"]
                        MeetingIntelligenceSettings {
                            required property string modelData
                            width: parent.width
                            model: Samples.meetingIntelligence(modelData)
                        }
                    }
                }
            }
            KorvelSettingsBackdrop {
                width: 420
                height: plainPage.implicitHeight + 24
                MeetingAutoRecordingSettingsView {
                    id: plainPage
                    y: 12
                    width: parent.width
                    store: Samples.meetingStore("downloading")
                    preferences: Samples.recordingPreferences("on")
                    accent: KorvelSettingsTheme.accent
                    switchStyle: Component { KorvelSettingsSwitch {} }
                }
            }
        }
    }
}
