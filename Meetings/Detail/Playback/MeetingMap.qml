import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvel.Rendering.Design
import Korvel.Meetings.Detail.Playback

// The meeting map: the marks above, the bar of chapters and speaker stripes, and the
// current, hovered and total times below. Every playback change goes through the store.
ColumnLayout {
    id: root
    property QtObject store
    property string meetingId
    readonly property color accent: Korvlet.accent
    // The meeting time under the pointer; -1 while it is off the bar.
    property real hoverTime: -1

    spacing: 4

    MeetingPlaybackModel { id: playback; store: root.store; meetingId: root.meetingId }

    Item {
        id: markRow
        Layout.fillWidth: true
        implicitHeight: 12
        Repeater {
            model: playback.marks
            KorvelButton {
                id: mark
                required property string kind
                required property real time
                required property string symbol
                required property string title
                objectName: "mapMark"
                x: playback.markX(mark.time, markRow.width) - 6
                y: 0
                width: 12; height: 12
                enabled: playback.mapEnabled
                onClicked: playback.playFrom(mark.time)
                ToolTip.visible: hovered && mark.title.length > 0
                ToolTip.text: mark.title
                ToolTip.delay: Tokens.helpDelayMilliseconds
                Accessible.name: mark.title
                contentItem: Item {
                    SymbolIcon {
                        anchors.centerIn: parent
                        readonly property int size: mark.kind === "action" ? 8 : 7
                        width: size; height: size; pointSize: size
                        name: mark.symbol
                        color: mark.kind === "decision" ? Tokens.dockYellow
                             : mark.kind === "action" ? root.accent
                             : Tokens.withOpacity(Tokens.dockText, Tokens.quietSymbolAlpha)
                    }
                }
            }
        }
    }

    Item {
        id: barRow
        objectName: "mapBar"
        Layout.fillWidth: true
        implicitHeight: 12
        Accessible.role: Accessible.Slider
        Accessible.name: qsTr("Meeting playback position")
        Accessible.description: clock.timeText
        Accessible.onIncreaseAction: playback.step(1)
        Accessible.onDecreaseAction: playback.step(-1)

        MeetingMapBar {
            objectName: "mapBarPaint"
            anchors.fill: parent
            store: root.store
            meetingId: root.meetingId
        }
        Rectangle {
            visible: root.hoverTime >= 0
            x: barRow.width * Math.max(root.hoverTime, 0) / Math.max(playback.duration, 0.01)
            width: 1; height: barRow.height
            color: Tokens.mapHoverLine
        }
        MeetingMapPlayhead {
            anchors.fill: parent
            store: root.store
            meetingId: root.meetingId
        }
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onPositionChanged: mouse => {
                root.hoverTime = playback.hoverTime(mouse.x, width)
                if (pressed)
                    playback.pressMoved(mouse.x, width)
            }
            onExited: root.hoverTime = -1
            onPressed: mouse => playback.pressBegan(mouse.x)
            onReleased: mouse => playback.pressEnded(mouse.x, width)
            onCanceled: playback.pressEnded(mouseX, width)
        }
        ToolTip.visible: playback.mapHelp.length > 0 && root.hoverTime >= 0
        ToolTip.text: playback.mapHelp
        ToolTip.delay: Tokens.helpDelayMilliseconds
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        MeetingPlaybackTime { id: clock; store: root.store; meetingId: root.meetingId }
        Text {
            objectName: "mapTime"
            text: clock.timeText
            font.family: "monospace"; font.pixelSize: 9
            color: Tokens.dockSecondary
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
        Text {
            objectName: "mapHover"
            visible: root.hoverTime >= 0
            Layout.maximumWidth: root.width * 0.6
            text: root.hoverTime >= 0 ? playback.hoverText(root.hoverTime) : ""
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: "monospace"; font.pixelSize: 9
            color: Tokens.withOpacity(Tokens.dockText, Tokens.quietTextAlpha)
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
        Text {
            objectName: "mapLength"
            text: playback.durationText
            font.family: "monospace"; font.pixelSize: 9
            color: Tokens.dockSecondary
        }
    }
}
