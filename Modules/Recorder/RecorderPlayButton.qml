import QtQuick
import Korvel.Rendering.Design
import Korvel.Modules.Recorder

// A recording's play button: pause while it plays, disabled while recording.
KorvelButton {
    id: button
    property var row
    property RecorderPanel panel
    readonly property bool isCurrent: row ? row.isCurrent : false
    enabled: row ? row.canPlay : false
    Accessible.name: isCurrent ? qsTr("Pause playback") : qsTr("Play recording")
    onClicked: panel.play(row.recordingId)
    contentItem: Item {
        implicitWidth: 38; implicitHeight: 38
        Rectangle { anchors.fill: parent; radius: 19; color: Tokens.fieldFill }
        SymbolIcon {
            anchors.centerIn: parent
            width: 13; height: 13; pointSize: 13
            name: button.isCurrent ? "pause.fill" : "play.fill"
            color: button.row && button.row.isSelected ? Tokens.dockText : Tokens.dockSecondary
            opacity: button.enabled ? 1 : Tokens.disabledControlOpacity
        }
    }
}
