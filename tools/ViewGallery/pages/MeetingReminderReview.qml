import QtQuick
import Korvel.Rendering.Design
import Korvel.Meetings.Detail
import ".."

GallerySheet {
    title: "Meeting reminder review: connected with two lists and a time, the rail option offered; no list to write to; Reminders not connected"
    Row {
        spacing: 16
        Repeater {
            model: ["connected", "noList", "disconnected"]
            Rectangle {
                required property string modelData
                width: review.width
                height: review.implicitHeight
                color: Tokens.dockSurface
                radius: 12
                Korvlet.accent: Tokens.dockMint
                MeetingReminderReview {
                    id: review
                    review: Samples.meetingReminderReview(modelData)
                }
            }
        }
    }
}
