import QtQuick
import Korvel.Rendering.Design
import Korvel.Meetings.Views
import Korvel.Meetings.Detail
import ".."

GallerySheet {
    title: "Meeting event card: the brief and introduction before the first record; two records, the newer open, with an override; this event recording; an all-day event; the recording choice's texts"
    readonly property var sampleEvent: Samples.meetingEvent()
    Row {
        spacing: 16
        Repeater {
            model: [
                { store: "series", preferences: "off", allDay: false, open: false },
                { store: "event", preferences: "override", allDay: false, open: true },
                { store: "eventRecording", preferences: "on", allDay: false, open: false },
                { store: "empty", preferences: "on", allDay: true, open: false }
            ]
            RailCard {
                required property var modelData
                padding: 20
                Korvlet.accent: Tokens.dockMint
                MeetingEventSection {
                    id: card
                    width: 340
                    store: Samples.meetingStore(modelData.store)
                    event: sampleEvent
                    calendarEvents: [sampleEvent]
                    recordingPreferences: modelData.allDay ? null : Samples.recordingPreferences(modelData.preferences)
                    canJoinMeeting: true
                    detailView: Component { MeetingDetailView {} }
                    Component.onCompleted: if (modelData.open) card.model.open(Samples.meetingIdAt(card.store, 0))
                }
            }
        }
        RailCard {
            padding: 20
            Korvlet.accent: Tokens.dockMint
            Column {
                spacing: 12
                Repeater {
                    model: [
                        { preferences: "off", eligible: true },
                        { preferences: "on", eligible: true },
                        { preferences: "on", eligible: false },
                        { preferences: "override", eligible: true }
                    ]
                    MeetingRecordingChoice {
                        required property var modelData
                        width: 300
                        preferences: Samples.recordingPreferences(modelData.preferences)
                        event: sampleEvent
                        isDefaultEligible: modelData.eligible
                    }
                }
            }
        }
    }
}
