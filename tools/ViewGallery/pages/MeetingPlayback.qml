import QtQuick
import QtQuick.Layouts
import Korvel.Rendering.Design
import Korvel.Meetings.Detail
import ".."

GallerySheet {
    id: sheet
    title: "Meeting playback: the map of a paused meeting with three chapters, the slider of one without transcript, notes without audio, nothing kept; topic chapters; the now-playing bar"
    readonly property QtObject store: Samples.meetingStore("playback")
    Row {
        spacing: 16
        RailCard {
            padding: 20
            Korvlet.accent: Tokens.dockLavender
            ColumnLayout {
                width: 380
                spacing: 18
                Repeater {
                    model: 4
                    MeetingPlaybackRow {
                        required property int index
                        Layout.fillWidth: true
                        store: sheet.store
                        meetingId: Samples.meetingIdAt(sheet.store, index)
                    }
                }
                MeetingNowPlayingBar {
                    Layout.fillWidth: true
                    store: sheet.store
                }
            }
        }
        RailCard {
            padding: 20
            Korvlet.accent: Tokens.dockLavender
            MeetingTopics {
                width: 360
                store: sheet.store
                meetingId: Samples.meetingIdAt(sheet.store, 0)
                detail: MeetingDetailModel {
                    store: sheet.store
                    meetingId: Samples.meetingIdAt(sheet.store, 0)
                    Component.onCompleted: toggleTopic("costs")
                }
            }
        }
    }
}
