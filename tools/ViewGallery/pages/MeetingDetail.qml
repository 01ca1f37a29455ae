import QtQuick
import Korvel.Rendering.Design
import Korvel.Meetings.Detail
import ".."

GallerySheet {
    title: "Meeting detail: notes with the update card, suggestions and people; filed notes; a meeting being summarised with its stop reason, error and warnings; one waiting for notes"
    Row {
        spacing: 16
        Repeater {
            model: [0, 1, 2, 3]
            RailCard {
                required property int modelData
                padding: 20
                Korvlet.accent: Tokens.dockCoral
                MeetingDetailView {
                    id: view
                    width: 340
                    store: sampleStore
                    meetingId: Samples.meetingIdAt(sampleStore, modelData)
                }
            }
        }
    }
    property QtObject sampleStore: Samples.meetingStore("detail")
}
