import QtQuick
import Korvel.Rendering.Design
import Korvel.Modules.Recorder

// The level meter: one capsule per sample, sharing the width, vertically centred.
Item {
    id: root
    property var samples: []
    property bool isActive: false
    readonly property color accent: Korvlet.accent
    Accessible.ignored: true

    Row {
        anchors.fill: parent
        spacing: 4
        Repeater {
            model: root.samples.length
            Rectangle {
                required property int index
                anchors.verticalCenter: parent.verticalCenter
                width: root.samples.length > 0 ? Math.max(0, (root.width - 4 * (root.samples.length - 1)) / root.samples.length) : 0
                height: RecorderRules.barHeight(root.samples[index], root.height, root.isActive)
                radius: Math.min(width, height) / 2
                color: root.isActive ? root.accent : Tokens.idleWaveform
                Behavior on height { NumberAnimation { duration: 60; easing.type: Easing.Linear } }
            }
        }
    }
}
