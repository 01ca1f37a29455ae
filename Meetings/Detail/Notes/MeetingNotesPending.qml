import QtQuick
import QtQuick.Layouts
import Korvel.Rendering.Design
import Korvel.Meetings.Detail.Notes

// In place of notes not written yet: a line without a transcript, else a card that follows
// the local language model every 3 s, or says why the last notes run failed, and offers the
// action that fits, and the transcript.
Item {
    id: root
    property QtObject store
    property string meetingId
    property QtObject availability
    signal readTranscript()
    readonly property color accent: Korvlet.accent
    readonly property alias pending: pendingModel

    implicitHeight: pendingModel.isCard ? card.implicitHeight : line.implicitHeight

    MeetingNotesPendingModel { id: pendingModel; store: root.store; meetingId: root.meetingId; availability: root.availability }
    Timer { interval: 3000; repeat: true; running: root.visible; onTriggered: pendingModel.refresh() }

    Text {
        id: line
        objectName: "pendingLine"
        visible: !pendingModel.isCard
        width: root.width
        text: pendingModel.line
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        lineHeightMode: Text.FixedHeight
        lineHeight: font.pixelSize + 6
        font.pixelSize: 12
        color: Tokens.dockSecondary
    }
    Rectangle {
        id: card
        objectName: "pendingCard"
        visible: pendingModel.isCard
        width: root.width
        implicitHeight: stack.implicitHeight + 24
        radius: 11
        color: Tokens.withOpacity(root.accent, Tokens.accentPanelCardAlpha)
        Column {
            id: stack
            x: 12; y: 12
            width: card.width - 24
            spacing: 10
            RowLayout {
                width: parent.width
                spacing: 8
                SymbolIcon {
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 2
                    width: 12; height: 12; pointSize: 12
                    name: "sparkles"
                    color: root.accent
                }
                Column {
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        objectName: "pendingTitle"
                        width: parent.width
                        text: pendingModel.title
                        wrapMode: Text.Wrap
                        font.pixelSize: 12; font.weight: Font.DemiBold
                        color: Tokens.dockText
                    }
                    Text {
                        objectName: "pendingDetail"
                        width: parent.width
                        text: pendingModel.detail
                        wrapMode: Text.Wrap
                        font.pixelSize: 11
                        color: Tokens.dockSecondary
                    }
                }
            }
            Row {
                leftPadding: 20
                spacing: 14
                KorvelButton {
                    objectName: "pendingActionButton"
                    Accessible.name: pendingModel.actionTitle
                    visible: pendingModel.action.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: pendingModel.canAct
                    opacity: enabled ? 1 : Tokens.disabledControlOpacity
                    implicitHeight: 26
                    leftPadding: 12; rightPadding: 12
                    onClicked: pendingModel.act()
                    background: Rectangle { radius: height / 2; color: root.accent }
                    contentItem: Text {
                        verticalAlignment: Text.AlignVCenter
                        text: pendingModel.actionTitle
                        font.pixelSize: 11; font.weight: Font.DemiBold
                        color: Tokens.contrastingText(root.accent)
                    }
                }
                KorvelButton {
                    objectName: "readTranscriptButton"
                    Accessible.name: qsTr("Read transcript")
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: root.readTranscript()
                    contentItem: Text {
                        text: qsTr("Read transcript")
                        font.pixelSize: 11; font.weight: Font.Medium
                        color: root.accent
                    }
                }
            }
        }
    }
}
