import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Meetings.Detail.Notes
import Korvel.Meetings.Detail.Common

// Topic names offered for filing a meeting that has none; one click files it.
Column {
    id: root
    required property MeetingNotesModel notes
    readonly property color accent: Korvlet.accent

    spacing: 9

    MeetingNotesHeading { width: root.width; title: qsTr("Suggested topics"); symbol: "tag.fill" }
    MeetingFlowLayout {
        width: root.width
        spacing: 6; lineSpacing: 6
        Repeater {
            model: root.notes.suggestedTopics
            delegate: KorvelButton {
                id: chip
                objectName: "suggestionChip"
                required property string modelData
                implicitHeight: 24
                leftPadding: 9; rightPadding: 9
                Accessible.name: root.notes.suggestionLabel(modelData)
                ToolTip.visible: hovered
                ToolTip.delay: Tokens.helpDelayMilliseconds
                ToolTip.text: root.notes.suggestionHelp(modelData)
                onClicked: root.notes.addSuggestedTopic(modelData)
                background: Rectangle { radius: height / 2; color: Tokens.withOpacity(root.accent, Tokens.accentQuietPillAlpha) }
                contentItem: Row {
                    spacing: 5
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8; height: 8; pointSize: 8
                        name: "plus"
                        color: root.accent
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: chip.modelData
                        textFormat: Text.PlainText
                        font.pixelSize: 11; font.weight: Font.Medium
                        color: root.accent
                    }
                }
            }
        }
    }
}
