import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Meetings.Detail.Transcript
import Korvel.Meetings.Detail.Common
import Korvel.Meetings.Detail.People
import Korvel.Meetings.Detail.Spelling

// One speaker turn of the transcript tab: the speaker (its menu) or "Voice", the marked-moment
// sign, the time and the turn's text; a context menu plays, copies or corrects it, and the
// spelling popover opens beside it.
Rectangle {
    id: row
    required property int index
    required property string turnId
    required property bool hasSpeaker
    required property string speakerId
    required property string speakerName
    required property color speakerColor
    required property bool marked
    required property bool active
    required property string timeText
    required property string playLabel
    required property string turnText
    property MeetingDetailModel detail
    property MeetingTranscriptModel transcript
    readonly property color accent: Korvlet.accent

    objectName: "turnRow"
    implicitHeight: rowContent.implicitHeight + 16
    radius: 9
    color: Tokens.withOpacity(accent, active ? Tokens.playingTurnAlpha : 0)

    Column {
        id: rowContent
        x: 8; y: 8
        width: row.width - 16
        spacing: 7

        Item {
            width: parent.width
            implicitHeight: Math.max(speakerPart.implicitHeight, time.implicitHeight)
            Row {
                id: speakerPart
                anchors.verticalCenter: parent.verticalCenter
                spacing: 7
                KorvelButton {
                    id: speakerChip
                    objectName: "speakerChip"
                    visible: row.hasSpeaker
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.name: row.detail ? row.detail.speakerMenuLabel(row.speakerId) : ""
                    onClicked: speakerMenuLoader.item.popup(speakerChip, 0, speakerChip.height)
                    contentItem: Row {
                        spacing: 5
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 6; height: 6; radius: 3
                            color: row.speakerColor
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.speakerName
                            textFormat: Text.PlainText
                            font.pixelSize: 11; font.weight: Font.DemiBold
                            color: row.accent
                        }
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 8; height: 8; pointSize: 8
                            name: "chevron.down"
                            color: row.accent
                        }
                    }
                    Loader {
                        id: speakerMenuLoader
                        active: row.hasSpeaker && row.detail !== null
                        sourceComponent: MeetingSpeakerMenu { detail: row.detail; speakerID: row.speakerId }
                    }
                }
                Text {
                    objectName: "voiceLabel"
                    visible: !row.hasSpeaker
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Voice")
                    font.pixelSize: 11; font.weight: Font.DemiBold
                    color: Tokens.dockSecondary
                }
                SymbolIcon {
                    id: mark
                    objectName: "markedMoment"
                    visible: row.marked
                    anchors.verticalCenter: parent.verticalCenter
                    width: 9; height: 9; pointSize: 9
                    name: "bookmark.fill"
                    color: row.accent
                    Accessible.role: Accessible.Graphic
                    Accessible.name: qsTr("Marked moment")
                    HoverHandler { id: markHover }
                    ToolTip.visible: markHover.hovered
                    ToolTip.delay: Tokens.helpDelayMilliseconds
                    ToolTip.text: qsTr("You marked this moment")
                }
            }
            KorvelButton {
                id: time
                objectName: "timeButton"
                visible: row.transcript.hasAudio
                enabled: row.transcript.canPlay
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: row.playLabel
                onClicked: row.transcript.play(row.index)
                contentItem: Text {
                    text: row.timeText
                    font.pixelSize: 10; font.weight: Font.Medium; font.family: "monospace"
                    color: row.active ? row.accent : Tokens.dockSecondary
                }
            }
            Text {
                objectName: "timeText"
                visible: !row.transcript.hasAudio
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: row.timeText
                font.pixelSize: 10; font.weight: Font.Medium; font.family: "monospace"
                color: Tokens.dockSecondary
            }
        }

        TextEdit {
            id: turnTextItem
            objectName: "turnText"
            width: parent.width
            readOnly: true
            selectByMouse: true
            persistentSelection: false
            textFormat: TextEdit.RichText
            wrapMode: TextEdit.Wrap
            text: row.turnText
            font.pixelSize: 13
            color: Tokens.dockText
            selectionColor: Tokens.withOpacity(row.accent, Tokens.transcriptSelectionAlpha)
            // Only segment links exist; anything else is never opened.
            onLinkActivated: (link) => row.transcript.activateLink(link)
            HoverHandler { cursorShape: turnTextItem.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor }
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: contextMenu.popup()
    }
    KorvelMenu {
        id: contextMenu
        objectName: "turnMenu"
        KorvelMenuItem {
            objectName: "playPassageItem"
            visible: row.transcript.hasAudio
            height: visible ? implicitHeight : 0
            enabled: row.transcript.canPlay
            text: qsTr("Play passage")
            onTriggered: row.transcript.play(row.index)
        }
        KorvelMenuItem {
            objectName: "copyPassageItem"
            text: qsTr("Copy passage")
            onTriggered: row.transcript.copyPassage(row.index)
        }
        KorvelMenuItem {
            objectName: "correctSpellingItem"
            text: qsTr("Correct a spelling…")
            onTriggered: row.transcript.beginSpelling(row.index)
        }
    }

    MeetingSpellingPopover {
        id: spelling
        objectName: "turnSpellingPopover"
        x: 0
        y: row.height + 4
        shown: row.detail !== null && row.detail.spellingTurnID === row.turnId
        suggestions: shown ? row.transcript.suggestions(row.index) : []
        defaults: row.detail ? row.detail.defaults : null
        onSaved: (heard, term, remember) => row.transcript.saveSpelling(heard, term, remember)
        onCancelled: row.transcript.cancelSpelling()
    }
}
