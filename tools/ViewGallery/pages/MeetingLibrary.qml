import QtQuick
import Korvel.Rendering.Design
import Korvel.Meetings.Views
import Korvel.Meetings.LiveTranscript
import Korvel.Modules.Recorder
import ".."

GallerySheet {
    title: "Meetings tab: a recording expanded into its strip and live transcript, a call offer with an error and a meeting not saved yet, the empty library, in the recorder panel"
    Row {
        spacing: 16
        Repeater {
            model: ["library", "offer", "empty"]
            RailCard {
                required property string modelData
                padding: 20
                Korvlet.accent: Tokens.dockCoral
                MeetingLibrarySection {
                    width: 340
                    store: Samples.meetingStore(modelData)
                    liveTranscript: Component {
                        MeetingLiveTranscriptView { feed: Samples.liveTranscriptFeed("conversation") }
                    }
                }
            }
        }
        RailCard {
            padding: 0
            Korvlet.accent: Tokens.dockCoral
            RecorderModuleView {
                id: recorder
                width: 360
                height: implicitHeight
                store: Samples.recorderStore(false)
                meetingContent: Component {
                    MeetingLibrarySection { store: Samples.meetingStore("library") }
                }
                Component.onCompleted: recorder.panel.selectSection("Meetings")
            }
        }
    }
}
