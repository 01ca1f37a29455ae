import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Meetings.Detail.People
import Korvel.Meetings.Detail.Common

// Who spoke and how much: one chip per speaker with its colour, name and share of the talk
// time; a chip opens the speaker menu.
Column {
    id: root
    required property MeetingDetailModel detail
    required property MeetingPeopleChipsModel people

    spacing: 9

    MeetingNotesHeading { width: root.width; title: qsTr("People"); symbol: "person.2.fill" }
    MeetingFlowLayout {
        width: root.width
        spacing: 6; lineSpacing: 6
        Repeater {
            model: root.people
            delegate: KorvelButton {
                id: chip
                objectName: "peopleChip"
                required property string speakerID
                required property string name
                required property string shareText
                required property string help
                required property color color
                implicitHeight: 24
                leftPadding: 9; rightPadding: 9
                Accessible.name: root.detail.speakerMenuLabel(chip.speakerID)
                ToolTip.visible: hovered
                ToolTip.delay: Tokens.helpDelayMilliseconds
                ToolTip.text: chip.help
                onClicked: speakerMenu.popup(chip, 0, chip.height)
                background: Rectangle { radius: height / 2; color: Tokens.chipFill }
                contentItem: Row {
                    spacing: 6
                    Rectangle {
                        objectName: "speakerDot"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 7; height: 7; radius: 3.5
                        color: chip.color
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: chip.name
                        textFormat: Text.PlainText
                        font.pixelSize: 11; font.weight: Font.Medium
                        color: Tokens.dockText
                    }
                    Text {
                        objectName: "shareText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: chip.shareText
                        font.pixelSize: 10; font.weight: Font.Medium
                        color: Tokens.dockSecondary
                    }
                }
                MeetingSpeakerMenu { id: speakerMenu; detail: root.detail; speakerID: chip.speakerID }
            }
        }
    }
}
