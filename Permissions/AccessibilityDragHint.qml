import QtQuick
import Korvel.Rendering.Design

// "Into the app list" with an arrow towards the system settings window, and a cursor that
// glides that way on a 4.8 s cycle: it fades in over 0.4 s, travels from 0.7 s to 2.5 s
// and fades out by 3.4 s. It redraws at most 30 times a second, only while active and with
// motion allowed; under reduced motion only the label shows.
Item {
    id: hint
    // Negative points left, anything else right; it also scales the cursor's sideways travel.
    property real direction: -1
    property bool active: false
    property bool reduceMotion: false
    property color accent: "transparent"
    // Seconds into the cycle at the last frame.
    property real cycleTime: 0
    property real start: Date.now()
    // How many frames the hint has drawn, for tests.
    property int frames: 0
    readonly property bool animating: frameTimer.running

    function clamp01(value) { return Math.max(0, Math.min(1, value)) }
    readonly property real fade: reduceMotion ? 0 : clamp01(cycleTime / 0.4) * clamp01((3.4 - cycleTime) * 2)
    readonly property real progress: clamp01((cycleTime - 0.7) / 1.8)
    readonly property real eased: progress * progress * (3 - 2 * progress)

    Accessible.ignored: true
    enabled: false

    Timer {
        id: frameTimer
        interval: 34
        repeat: true
        running: hint.active && !hint.reduceMotion && hint.visible
        onTriggered: {
            hint.cycleTime = ((Date.now() - hint.start) / 1000) % 4.8
            hint.frames += 1
        }
    }

    Row {
        id: label
        anchors.centerIn: parent
        spacing: 8
        opacity: Tokens.dragHintOpacity
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: hint.direction < 0 ? "arrow.left" : "arrow.right"
            pointSize: 10
            color: hint.accent
            width: 12
            height: 12
        }
        Text {
            text: qsTr("Into the app list")
            color: hint.accent
            font.pixelSize: 10
            font.weight: Font.Medium
        }
    }

    Item {
        objectName: "cursor"
        width: 18
        height: 18
        x: (hint.width - width) / 2 + (26 + 82 * hint.eased) * hint.direction
        y: (hint.height - height) / 2 + 22 * hint.eased - 30
        opacity: hint.fade
        SymbolIcon {
            x: 0
            y: 1
            width: parent.width
            height: parent.height
            name: "cursorarrow"
            pointSize: 15
            color: Tokens.dragHintCursor
        }
        SymbolIcon {
            anchors.fill: parent
            name: "cursorarrow"
            pointSize: 15
            color: hint.accent
        }
    }
}
