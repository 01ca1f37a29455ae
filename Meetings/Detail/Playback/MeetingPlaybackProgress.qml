import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvel.Rendering.Design
import Korvel.Meetings.Detail.Playback

// The progress slider of a meeting without transcript: elapsed and total time below it.
// Dragging positions playback without starting it.
ColumnLayout {
    id: root
    property QtObject store
    property string meetingId
    readonly property color accent: Korvlet.accent

    spacing: 3

    MeetingPlaybackModel { id: playback; store: root.store; meetingId: root.meetingId }
    MeetingPlaybackTime { id: clock; store: root.store; meetingId: root.meetingId }

    Slider {
        id: slider
        objectName: "playbackSlider"
        Layout.fillWidth: true
        from: 0
        to: playback.sliderMaximum
        value: clock.position
        enabled: playback.controlsEnabled
        live: true
        onMoved: playback.seekTo(value)
        Accessible.name: qsTr("Meeting playback position")
        implicitHeight: 14
        background: Rectangle {
            x: slider.leftPadding
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: slider.availableWidth; height: 3; radius: 1.5
            color: Tokens.withOpacity(Tokens.dockSecondary, Tokens.progressGrooveAlpha)
            Rectangle {
                width: slider.visualPosition * parent.width; height: parent.height; radius: 1.5
                color: slider.enabled ? root.accent : Tokens.withOpacity(root.accent, Tokens.disabledProgressAlpha)
            }
        }
        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: 10; height: 10; radius: 5
            color: slider.enabled ? Tokens.playheadFill : Tokens.withOpacity(Tokens.dockSecondary, Tokens.disabledKnobAlpha)
        }
    }
    RowLayout {
        Layout.fillWidth: true
        Text {
            objectName: "elapsedText"
            text: clock.timeText
            font.family: "monospace"; font.pixelSize: 9
            color: Tokens.dockSecondary
        }
        Item { Layout.fillWidth: true }
        Text {
            objectName: "totalText"
            text: playback.durationText
            font.family: "monospace"; font.pixelSize: 9
            color: Tokens.dockSecondary
        }
    }
}
