import QtQuick
import Korvel.Rendering.Design
import Korvel.Meetings.Views
import ".."

GallerySheet {
    id: sheet
    title: "Meeting recording strip (pending stop, marked moment; paused), model status on the settings page, deletion dialog"
    Row {
        spacing: 16
        Column {
            spacing: 16
            Repeater {
                model: ["strip", "paused"]
                RailCard {
                    required property string modelData
                    padding: 20
                    Korvlet.accent: Tokens.dockCoral
                    MeetingRecordingControls {
                        width: 340
                        store: Samples.meetingStore(modelData)
                    }
                }
            }
        }
        RailCard {
            padding: 20
            Korvlet.accent: Tokens.dockCoral
            Column {
                width: 300
                spacing: 18
                Repeater {
                    model: ["notInstalled", "downloadingUnknown", "downloading", "ready", "failed"]
                    MeetingModelStatus {
                        required property string modelData
                        width: 300
                        showsReady: true
                        store: Samples.meetingStore(modelData)
                    }
                }
            }
        }
        RailCard {
            padding: 20
            Korvlet.accent: Tokens.dockCoral
            Item {
                width: 340
                height: 330
                MeetingLibraryRow {
                    id: sampleRow
                    width: 340
                    store: Samples.meetingStore("library")
                    meetingId: Samples.meetingIdAt(store, 2)
                    Connections {
                        target: sheet
                        function onHosted() { sampleRow.confirmation.open() }
                    }
                }
            }
        }
    }
}
