import QtQuick
import Korvel.Rendering.Design
import Korvel.Meetings.Brief
import ".."

GallerySheet {
    title: "Meeting brief: points and open actions, open actions only, a transcript only; the agenda hints"
    Row {
        spacing: 16
        Repeater {
            model: ["full", "actions", "transcript"]
            RailCard {
                required property string modelData
                padding: 20
                Korvlet.accent: Tokens.dockCoral
                MeetingBriefView {
                    width: 300
                    store: Samples.meetingStore("empty")
                    brief: Samples.meetingBrief(modelData)
                }
            }
        }
        RailCard {
            padding: 20
            Korvlet.accent: Tokens.dockBlue
            Column {
                spacing: 10
                Repeater {
                    model: ["full", "actions", "transcript"]
                    MeetingBriefHint {
                        required property string modelData
                        brief: Samples.meetingBrief(modelData)
                    }
                }
                MeetingBriefHint {
                    width: 150
                    brief: Samples.meetingBrief("actions")
                }
            }
        }
    }
}
