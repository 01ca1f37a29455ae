import QtQuick
import QtQuick.Layouts
import Korvel.Rendering.Design
import Korvel.Meetings.Detail.Notes

// The offer to write notes of an earlier version again, or to keep them for good.
Rectangle {
    id: root
    required property MeetingNotesModel notes
    readonly property color accent: Korvlet.accent

    implicitHeight: stack.implicitHeight + 24
    radius: 11
    color: Tokens.withOpacity(accent, Tokens.accentPanelCardAlpha)

    Column {
        id: stack
        x: 12; y: 12
        width: root.width - 24
        spacing: 10
        RowLayout {
            width: parent.width
            spacing: 8
            SymbolIcon {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 2
                width: 11; height: 11; pointSize: 11
                name: "sparkles"
                color: root.accent
            }
            Column {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    width: parent.width
                    text: qsTr("Notes from an earlier version of Korvel")
                    wrapMode: Text.Wrap
                    font.pixelSize: 12; font.weight: Font.DemiBold
                    color: Tokens.dockText
                }
                Text {
                    width: parent.width
                    text: qsTr("Update them to fix misheard names and get a shorter summary. Completed actions and reminders stay.")
                    wrapMode: Text.Wrap
                    font.pixelSize: 11
                    color: Tokens.dockSecondary
                }
            }
        }
        Row {
            leftPadding: 19
            spacing: 14
            KorvelButton {
                objectName: "updateNotesButton"
                Accessible.name: qsTr("Update notes")
                anchors.verticalCenter: parent.verticalCenter
                enabled: root.notes.canUpdateNotes
                implicitHeight: 26
                leftPadding: 12; rightPadding: 12
                opacity: enabled ? 1 : Tokens.disabledControlOpacity
                onClicked: root.notes.updateNotes()
                background: Rectangle { radius: height / 2; color: root.accent }
                contentItem: Text {
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("Update notes")
                    font.pixelSize: 11; font.weight: Font.DemiBold
                    color: Tokens.contrastingText(root.accent)
                }
            }
            KorvelButton {
                objectName: "keepNotesButton"
                Accessible.name: qsTr("Not now")
                anchors.verticalCenter: parent.verticalCenter
                onClicked: root.notes.keepEarlierNotes()
                contentItem: Text {
                    text: qsTr("Not now")
                    font.pixelSize: 11; font.weight: Font.Medium
                    color: Tokens.dockSecondary
                }
            }
        }
    }
}
