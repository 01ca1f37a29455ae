import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Meetings.Views

// Whether this one occurrence of an event is recorded at its scheduled start: the current
// choice as an accent pill that opens the menu (follow the settings, on, off), and the
// sentence that explains the decision. `event` is a MeetingEventContext.
Item {
    id: root
    property QtObject preferences
    property var event
    property bool isDefaultEligible: false
    readonly property color accent: Korvlet.accent
    readonly property alias model: choice

    MeetingRecordingChoiceModel {
        id: choice
        preferences: root.preferences
        event: root.event
        isDefaultEligible: root.isDefaultEligible
    }

    implicitWidth: 320
    implicitHeight: column.implicitHeight + 24

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Tokens.subtleFill
        border.width: 1
        border.color: Tokens.choiceBorder
    }

    Column {
        id: column
        x: 12; y: 12
        width: root.width - 24
        spacing: 8

        Item {
            width: parent.width
            height: Math.max(label.implicitHeight, pill.height)
            Row {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - pill.width - 12 - 4)
                spacing: 6
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 11; height: 11; pointSize: 11
                    name: "record.circle"
                    color: Tokens.dockText
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, label.width - 17)
                    text: choice.title
                    elide: Text.ElideRight
                    font.pixelSize: 11; font.weight: Font.Medium
                    color: Tokens.dockText
                }
            }
            KorvelButton {
                focusPolicy: Qt.TabFocus
                id: pill
                objectName: "recordingChoiceButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: choice.accessibleName
                Accessible.description: choice.choice
                onClicked: menu.popup(pill, 0, pill.height + 4)
                contentItem: Item {
                    implicitWidth: pillRow.implicitWidth + 20
                    implicitHeight: 26
                    Rectangle { anchors.fill: parent; radius: height / 2; color: Tokens.withOpacity(root.accent, Tokens.accentPillAlpha) }
                    Row {
                        id: pillRow
                        anchors.centerIn: parent
                        spacing: 5
                        Text {
                            objectName: "recordingChoiceLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            text: choice.choice
                            font.pixelSize: 10; font.weight: Font.Medium
                            color: root.accent
                        }
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 8; height: 8; pointSize: 8
                            name: "chevron.down"
                            color: root.accent
                        }
                    }
                }
            }
        }

        Text {
            objectName: "recordingChoiceExplanation"
            width: parent.width
            text: choice.explanation
            wrapMode: Text.Wrap
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.ceil(fontInfo.pixelSize * 1.2) + 2
            font.pixelSize: 10
            color: Tokens.dockSecondary
        }
    }

    KorvelMenu {
        id: menu
        objectName: "recordingChoiceMenu"
        KorvelMenuItem { objectName: "useSettingsEntry"; text: choice.useSettingsTitle; onTriggered: choice.useSettings() }
        KorvelMenuSeparator {}
        KorvelMenuItem { objectName: "onEntry"; text: choice.onTitle; onTriggered: choice.turnOn() }
        KorvelMenuItem { objectName: "offEntry"; text: choice.offTitle; onTriggered: choice.turnOff() }
    }
}
