import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Meetings.Detail.Playback

// A floating capsule for whichever meeting plays or is paused: play/pause, its title and
// time, and stop. It slides in from the bottom with a fade (only the fade under reduce
// motion) and leaves when playback stops or the meeting is deleted.
Item {
    id: root
    property QtObject store
    readonly property color accent: Korvlet.accent
    readonly property bool shown: playback.shown

    implicitWidth: capsule.implicitWidth + 32
    implicitHeight: capsule.implicitHeight + 12
    visible: capsule.opacity > 0

    MeetingNowPlayingModel { id: playback; store: root.store }
    MeetingPlaybackTime { id: clock; store: root.store; meetingId: playback.meetingId }

    Rectangle {
        id: capsule
        objectName: "nowPlayingCapsule"
        x: 16
        y: (root.shown || Tokens.reducesMotion ? 0 : root.height) + 0
        width: root.width - 32
        implicitWidth: content.implicitWidth + 13
        implicitHeight: content.implicitHeight + 12
        height: implicitHeight
        radius: height / 2
        color: Tokens.withOpacity(Tokens.dockSurface, Tokens.floatingBarAlpha)
        border.color: Tokens.cardBorder
        border.width: 0.75
        opacity: root.shown ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 220 } }
        Behavior on y { enabled: !Tokens.reducesMotion; NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }

        RowLayout {
            id: content
            anchors.fill: parent
            anchors.leftMargin: 7; anchors.rightMargin: 6; anchors.topMargin: 6; anchors.bottomMargin: 6
            spacing: 10

            KorvelButton {
                objectName: "nowPlayingPlay"
                onClicked: playback.play()
                Accessible.name: playback.playLabel
                contentItem: Item {
                    implicitWidth: 28; implicitHeight: 28
                    Rectangle { anchors.fill: parent; radius: 14; color: Tokens.withOpacity(root.accent, Tokens.accentBadgeAlpha) }
                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 11; height: 11; pointSize: 11
                        name: playback.playSymbol
                        color: root.accent
                    }
                }
            }
            ColumnLayout {
                spacing: 1
                Layout.fillWidth: true
                Text {
                    objectName: "nowPlayingTitle"
                    Layout.fillWidth: true
                    text: playback.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 11; font.weight: Font.Medium
                    color: Tokens.dockText
                }
                Text {
                    objectName: "nowPlayingTime"
                    text: clock.progressText
                    font.family: "monospace"; font.pixelSize: 9
                    color: Tokens.dockSecondary
                }
            }
            Item { Layout.minimumWidth: 6 }
            KorvelButton {
                id: stopButton
                objectName: "nowPlayingStop"
                onClicked: playback.stop()
                Accessible.name: playback.stopLabel
                ToolTip.visible: hovered
                ToolTip.text: playback.stopLabel
                ToolTip.delay: Tokens.helpDelayMilliseconds
                contentItem: Item {
                    implicitWidth: 28; implicitHeight: 28
                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 10; height: 10; pointSize: 10
                        name: "stop.fill"
                        color: Tokens.dockSecondary
                    }
                }
            }
        }
    }
}
