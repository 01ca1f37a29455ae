import QtQuick
import Korvel.Rendering.Design
import Korvel.Meetings.Detail
import ".."

GallerySheet {
    id: sheet
    title: "Meeting action items: done, owned, due, cited and linked rows with their reminder states; the dismissed item shown"
    readonly property QtObject store: Samples.meetingStore("actions")
    readonly property string meetingId: Samples.meetingIdAt(store, 0)
    Row {
        spacing: 16
        Repeater {
            model: [false, true]
            RailCard {
                id: card
                required property bool modelData
                padding: 20
                Korvlet.accent: Tokens.dockCoral
                MeetingActionItems {
                    width: 380
                    store: sheet.store
                    meetingId: sheet.meetingId
                    detail: MeetingDetailModel {
                        store: sheet.store
                        meetingId: sheet.meetingId
                        showsDismissedActions: card.modelData
                    }
                }
            }
        }
    }
}
