import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Meetings.Views
import Korvel.Meetings.Detail
import Korvel.Meetings.Search.Views

// The sheet of a chosen search hit: the meeting's title and start with delete and close,
// the matching passage with the query's words marked and a button that plays it, then the
// meeting's notes and transcript, or its recording controls while it records. A meeting
// deleted meanwhile leaves a line saying so. `closeRequested` asks the host to close.
Item {
    id: root
    property QtObject detail
    property QtObject services
    property color accent
    signal closeRequested()

    implicitWidth: 640
    Korvlet.accent: accent

    KorvelSettingsBackdrop { anchors.fill: parent }

    Item {
        id: header
        width: parent.width
        height: titles.height + 50
        Column {
            id: titles
            x: 25
            y: 25
            width: parent.width - 50 - 27 - 18 - (deleteButton.visible ? deleteButton.width + 18 : 0)
            spacing: 8
            Row {
                spacing: 5
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 11; height: 11; pointSize: 10.5
                    name: "waveform"
                    color: root.accent
                }
                Text {
                    text: qsTr("Meeting notes")
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: root.accent
                }
            }
            Text {
                objectName: "detailTitle"
                width: parent.width
                text: root.detail ? root.detail.title : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 21
                font.weight: Font.Medium
                font.letterSpacing: -0.5
                color: Tokens.dockText
            }
            Text {
                text: root.detail ? root.detail.dateText : ""
                font.pixelSize: 11
                color: Tokens.dockSecondary
            }
        }
        MeetingDeletionModel {
            id: deletionModel
            store: root.detail ? root.detail.store : null
            meetingId: root.detail ? root.detail.meetingId : ""
        }
        MeetingDeletionConfirmation { id: confirmation; deletion: deletionModel }
        MeetingDeleteButton {
            id: deleteButton
            visible: root.detail && root.detail.exists
            x: closeButton.x - 18 - width
            y: 25
            deletion: deletionModel
            onClicked: confirmation.open()
        }
        KorvelSettingsPressStyle {
            id: closeButton
            objectName: "closeDetail"
            x: parent.width - 25 - width
            y: 25
            Accessible.name: qsTr("Close meeting details")
            onClicked: root.closeRequested()
            contentItem: Item {
                implicitWidth: 27; implicitHeight: 27
                KorvelSettingsGlassSurface { anchors.fill: parent; radius: width / 2 }
                Rectangle { anchors.fill: parent; radius: width / 2; color: Tokens.glassButtonShade }
                SymbolIcon {
                    anchors.centerIn: parent
                    width: 10; height: 10; pointSize: 10
                    name: "xmark"
                    color: Tokens.dockSecondary
                }
            }
        }
    }
    Rectangle {
        id: separator
        x: 25
        y: header.height
        width: parent.width - 50
        height: 1
        color: Tokens.separator
    }

    Flickable {
        id: scroller
        y: separator.y + 1
        width: parent.width
        height: parent.height - y
        clip: true
        contentHeight: body.height + 50
        boundsBehavior: Flickable.StopAtBounds
        FocusInView {
            flickable: scroller
            onScrollRequested: contentY => scroller.contentY = contentY
        }
        Column {
            id: body
            x: 25
            y: 25
            width: scroller.width - 50
            spacing: 24
            Text {
                visible: root.detail && root.detail.errorMessage.length > 0
                width: parent.width
                text: root.detail ? root.detail.errorMessage : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 11
                color: Tokens.dockCoral
            }
            Text {
                objectName: "meetingGone"
                visible: root.detail && !root.detail.exists
                text: qsTr("This meeting is no longer available.")
                color: Tokens.dockSecondary
                font.pixelSize: 13
            }
            Item {
                id: matchCard
                objectName: "matchCard"
                visible: root.detail && root.detail.showsMatchCard
                width: parent.width
                height: visible ? cardContent.height + 34 : 0
                KorvelSettingsGlassSurface { anchors.fill: parent; radius: 15 }
                Rectangle {
                    anchors.fill: parent
                    radius: 15
                    color: Tokens.withAlpha(root.accent, Tokens.accentQuietCardAlpha)
                }
                Column {
                    id: cardContent
                    x: 17
                    y: 17
                    width: parent.width - 34
                    spacing: 12
                    Row {
                        spacing: 5
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 11; height: 11; pointSize: 10.5
                            name: root.detail ? root.detail.captionSymbol : ""
                            color: root.accent
                        }
                        Text {
                            objectName: "caption"
                            text: root.detail ? root.detail.caption : ""
                            font.pixelSize: 11
                            font.weight: Font.Medium
                            color: root.accent
                        }
                    }
                    TextEdit {
                        objectName: "matchText"
                        width: parent.width
                        readOnly: true
                        selectByMouse: true
                        textFormat: TextEdit.RichText
                        wrapMode: TextEdit.Wrap
                        text: root.detail ? MeetingSearchText.markup(root.detail.text, root.detail.query, root.accent) : ""
                        font.pixelSize: 13
                        color: Tokens.dockText
                        selectionColor: Tokens.withAlpha(root.accent, Tokens.textSelectionAlpha)
                    }
                    KorvelSettingsPressStyle {
                        objectName: "playSource"
                        Accessible.name: root.detail ? root.detail.playLabel : ""
                        visible: root.detail && root.detail.showsPlay
                        enabled: root.detail && root.detail.playEnabled
                        onClicked: root.detail.play()
                        contentItem: Item {
                            implicitWidth: playLabel.implicitWidth + 24
                            implicitHeight: 30
                            KorvelSettingsGlassSurface { anchors.fill: parent; radius: height / 2; selected: true }
                            Rectangle {
                                anchors.fill: parent
                                radius: height / 2
                                color: Tokens.withAlpha(root.accent, Tokens.accentPillAlpha)
                            }
                            Row {
                                id: playLabel
                                anchors.centerIn: parent
                                spacing: 6
                                SymbolIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 10; height: 10; pointSize: 10
                                    name: "play.fill"
                                    color: root.accent
                                }
                                Text {
                                    text: root.detail ? root.detail.playLabel : ""
                                    font.pixelSize: 11
                                    font.weight: Font.Medium
                                    color: root.accent
                                }
                            }
                        }
                    }
                }
            }
            Loader {
                objectName: "meetingBody"
                width: parent.width
                active: root.detail && root.detail.exists
                sourceComponent: root.detail && root.detail.isRecording ? recordingComponent : detailComponent
            }
        }
    }

    MeetingNowPlayingBar {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: parent.width - 50
        store: root.detail ? root.detail.store : null
    }

    Component {
        id: recordingComponent
        MeetingRecordingControls {
            width: body.width
            store: root.detail.store
        }
    }
    Component {
        id: detailComponent
        MeetingDetailView {
            width: body.width
            store: root.detail.store
            meetingId: root.detail.meetingId
            showTranscriptInitially: root.detail.showsTranscript
            services: root.services
            optionsMenu: Component { MeetingOptionsMenu {} }
        }
    }
}
