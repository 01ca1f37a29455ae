import QtQuick
import Korvel.Rendering.Design
import Korvel.Meetings.Library
import ".."

GallerySheet {
    title: "Meetings tab: a recording expanded into its strip, a call offer with an error, the empty library"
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
                }
            }
        }
    }
}
