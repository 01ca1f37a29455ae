import QtQuick
import Korvel.Rendering.Design
import Korvel.Meetings.Detail.Playback

// The playhead over the map's bar, for the meeting that owns it, playing or paused. Only this
// and the time texts follow the playback clock.
Item {
    id: root
    property QtObject store
    property string meetingId

    MeetingPlaybackTime { id: clock; store: root.store; meetingId: root.meetingId }

    Rectangle {
        objectName: "playhead"
        visible: clock.ownsPlayhead
        // Reads the time so the binding follows the clock.
        x: clock.time, clock.playheadX(root.width)
        y: -3
        width: 2; height: root.height + 6; radius: 1
        color: Tokens.playheadFill
        border.color: Tokens.knobBorder
        border.width: 0.5
    }
}
