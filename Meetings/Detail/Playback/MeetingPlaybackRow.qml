import QtQuick
import QtQuick.Layouts
import Korvel.Rendering.Design
import Korvel.Meetings.Detail.Playback
import Korvel.Meetings.Detail.Common

// The detail view's first line: play/pause and the slider or the map for a meeting with
// audio, else why there is nothing to play; the options menu last.
RowLayout {
    id: root
    property QtObject store
    property string meetingId
    // The options menu, placed last; it is handed `detail` when it has such a property.
    property Component optionsMenu
    // The detail view's state (`MeetingDetailModel`), when the row is part of a detail view.
    property QtObject detail
    readonly property color accent: Korvlet.accent

    spacing: 11

    MeetingPlaybackModel { id: playback; store: root.store; meetingId: root.meetingId }

    KorvelButton {
        objectName: "playButton"
        visible: playback.hasAudio
        enabled: playback.controlsEnabled
        opacity: enabled ? 1 : Tokens.disabledControlOpacity
        onClicked: playback.play()
        Accessible.name: playback.playLabel
        contentItem: Item {
            implicitWidth: 34; implicitHeight: 34
            Rectangle { anchors.fill: parent; radius: 17; color: Tokens.withOpacity(root.accent, Tokens.accentPillAlpha) }
            SymbolIcon {
                anchors.centerIn: parent
                width: 12; height: 12; pointSize: 12
                name: playback.playSymbol
                color: root.accent
            }
        }
    }
    Loader {
        Layout.fillWidth: true
        active: playback.hasAudio
        visible: active
        sourceComponent: playback.showsMap ? mapComponent : progressComponent
    }
    Component {
        id: mapComponent
        MeetingMap { store: root.store; meetingId: root.meetingId }
    }
    Component {
        id: progressComponent
        MeetingPlaybackProgress { store: root.store; meetingId: root.meetingId }
    }
    RowLayout {
        visible: playback.hasMeeting && !playback.hasAudio
        spacing: 5
        SymbolIcon {
            width: 11; height: 11; pointSize: 11
            name: "text.alignleft"
            color: Tokens.dockSecondary
        }
        Text {
            objectName: "noAudioText"
            text: playback.noAudioText
            font.pixelSize: 11
            color: Tokens.dockSecondary
        }
    }
    Item { visible: !playback.hasAudio; Layout.fillWidth: true }
    Loader {
        sourceComponent: root.optionsMenu
        onLoaded: if (item.hasOwnProperty("detail")) item.detail = Qt.binding(() => root.detail)
    }
}
