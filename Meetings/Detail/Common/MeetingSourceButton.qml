import QtQuick
import Korvel.Rendering.Design
import Korvel.Meetings.Detail.Common

// The citation button of a note point: play symbol and the cited segment's start, or pause
// while that passage plays. Takes no room when the passage cannot be played.
KorvelButton {
    id: root
    property QtObject store
    property string meetingId
    property var segmentIDs: []
    readonly property alias source: sourceModel
    readonly property color accent: Korvlet.accent

    visible: sourceModel.isPresent
    enabled: sourceModel.isEnabled
    topPadding: 3; bottomPadding: 3
    Accessible.name: sourceModel.accessibleLabel
    onClicked: sourceModel.activate()

    MeetingSourceButtonModel { id: sourceModel; store: root.store; meetingId: root.meetingId; segmentIDs: root.segmentIDs }

    contentItem: Row {
        spacing: 4
        opacity: root.enabled ? 1 : Tokens.disabledControlOpacity
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 7; height: 7; pointSize: 7
            name: sourceModel.symbol
            color: root.accent
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: sourceModel.timeText
            font.pixelSize: 10; font.weight: Font.Medium
            font.family: "monospace"
            color: root.accent
        }
    }
}
