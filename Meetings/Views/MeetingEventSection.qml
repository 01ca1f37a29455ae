import QtQuick
import QtQml.Models
import QtQuick.Controls.Basic as Basic
import Korvel.Rendering.Design
import Korvel.Meetings.Views
import Korvel.Meetings.Brief

// The meetings card under a calendar event's details: the heading, the per-event recording
// choice (not for all-day events), the call offer, then the recording strip while this
// event's meeting records, else the brief and the introduction before its first record, else
// its records with the compact record button; last the store's error line. `event` is a
// MeetingEventContext, `calendarEvents` the calendar's current events as contexts.
Item {
    id: root
    property QtObject store
    property var event
    property var calendarEvents
    property QtObject recordingPreferences: null
    property bool canJoinMeeting: false
    property RailPeeks activity: null
    // Builds the details of an expanded record (properties store, meetingId); none until that view exists.
    property Component detailView: null
    // The live transcript under the recording strip; none when null.
    property Component liveTranscript: null
    readonly property color accent: Korvlet.accent
    readonly property alias model: card

    implicitWidth: 320
    implicitHeight: column.implicitHeight

    MeetingEventSectionModel {
        id: card
        store: root.store
        event: root.event
        calendarEvents: root.calendarEvents
        recordingPreferences: root.recordingPreferences
        canJoinMeeting: root.canJoinMeeting
    }
    Component.onCompleted: card.appeared()

    // The record button with its hint; the compact one sits under the records list.
    component RecordButton: Column {
        id: recordButton
        property bool compact: false
        property QtObject section
        property color accent
        spacing: 8
        KorvelButton {
            id: button
            objectName: recordButton.compact ? "compactRecordButton" : "recordButton"
            enabled: recordButton.section.canRecord
            Accessible.name: title.text
            onClicked: recordButton.section.record()
            readonly property color ink: recordButton.compact ? recordButton.accent
                                                              : Tokens.contrastingText(recordButton.accent)
            contentItem: Item {
                implicitWidth: buttonRow.implicitWidth + 32
                implicitHeight: 34
                opacity: button.enabled || recordButton.section.isStarting ? 1 : Tokens.disabledControlOpacity
                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: recordButton.compact ? Tokens.withOpacity(recordButton.accent, Tokens.accentPillAlpha) : recordButton.accent
                }
                Row {
                    id: buttonRow
                    anchors.centerIn: parent
                    spacing: 8
                    Basic.BusyIndicator {
                        visible: recordButton.section.isStarting
                        running: visible
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14; height: 14
                        palette.dark: Tokens.contrastingText(recordButton.accent)
                    }
                    SymbolIcon {
                        visible: !recordButton.section.isStarting
                        anchors.verticalCenter: parent.verticalCenter
                        width: 11; height: 11; pointSize: 11
                        name: "mic.fill"
                        color: button.ink
                    }
                    Text {
                        id: title
                        objectName: "recordButtonTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        text: recordButton.compact ? recordButton.section.compactRecordTitle : recordButton.section.recordTitle
                        font.pixelSize: 12; font.weight: Font.DemiBold
                        color: button.ink
                    }
                }
            }
        }
        Text {
            objectName: "recordHint"
            width: recordButton.width
            text: recordButton.section.recordHint
            wrapMode: Text.Wrap
            font.pixelSize: 10
            color: Tokens.dockSecondary
        }
    }

    // The hairline over the top edge, above the padding.
    Rectangle { width: parent.width; height: 1; color: Tokens.separator }

    Column {
        id: column
        width: root.width
        topPadding: 20
        spacing: 16

        DockSectionLabel { width: parent.width; title: card.title }

        Loader {
            objectName: "recordingChoiceSlot"
            active: card.hasRecordingChoice
            visible: active
            width: parent.width
            sourceComponent: MeetingRecordingChoice {
                width: column.width
                preferences: card.recordingPreferences
                event: root.event
                isDefaultEligible: card.isDefaultEligible
            }
        }

        MeetingCallBanner {
            objectName: "callBanner"
            width: parent.width
            store: root.store
        }

        Loader {
            objectName: "recordingStripSlot"
            active: card.block === "recording"
            visible: active
            width: parent.width
            sourceComponent: MeetingRecordingControls {
                width: column.width
                store: root.store
                liveTranscript: root.liveTranscript
                activity: root.activity
            }
        }

        Loader {
            objectName: "briefSlot"
            active: card.block === "introduction" && card.hasBrief
            visible: active
            width: parent.width
            sourceComponent: MeetingBriefView {
                width: column.width
                store: root.store
                brief: card.brief
            }
        }

        Column {
            objectName: "introduction"
            visible: card.block === "introduction"
            width: parent.width
            spacing: 16
            Row {
                width: parent.width
                spacing: 12
                Rectangle {
                    width: 38; height: 38
                    radius: 12
                    color: Tokens.withOpacity(root.accent, Tokens.symbolTileAlpha)
                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 19; height: 19; pointSize: 19
                        name: "waveform"
                        color: root.accent
                    }
                }
                Column {
                    width: parent.width - 38 - 12
                    spacing: 5
                    Text {
                        width: parent.width
                        text: card.introTitle
                        wrapMode: Text.Wrap
                        font.pixelSize: 14; font.weight: Font.DemiBold
                        color: Tokens.dockText
                    }
                    Text {
                        width: parent.width
                        text: card.introText
                        wrapMode: Text.Wrap
                        lineHeightMode: Text.FixedHeight
                        lineHeight: Math.ceil(fontInfo.pixelSize * 1.2) + 3
                        font.pixelSize: 12
                        color: Tokens.dockSecondary
                    }
                }
            }
            RecordButton { width: parent.width; compact: false; section: card; accent: root.accent }
            MeetingModelStatus {
                width: parent.width
                store: root.store
                showsReady: false
            }
        }

        Column {
            objectName: "recordsList"
            visible: card.block === "records"
            width: parent.width
            spacing: 16
            // Only the rows in the panel's view are made.
            ViewportListView {
                width: parent.width
                model: card.rows
                delegate: Column {
                    id: entry
                    required property string meetingId
                    readonly property bool isExpanded: card.selectedId === meetingId
                    width: root.width
                    // The expanded row stays made out of view, and with it what was typed or opened in its detail.
                    DelegateModel.inPersistedItems: isExpanded
                    MeetingLibraryRow {
                        objectName: "meetingRow"
                        width: entry.width
                        store: root.store
                        meetingId: entry.meetingId
                        isExpanded: entry.isExpanded
                        onOpen: card.open(entry.meetingId)
                    }
                    Loader {
                        objectName: "detailSlot"
                        active: entry.isExpanded
                        visible: active
                        width: entry.width
                        sourceComponent: Item {
                            width: entry.width
                            implicitHeight: detail.item ? detail.item.implicitHeight + 32 : 0
                            Loader {
                                id: detail
                                y: 12
                                width: parent.width
                                sourceComponent: root.detailView
                                onLoaded: {
                                    if ("store" in item) item.store = root.store
                                    if ("meetingId" in item) item.meetingId = entry.meetingId
                                }
                            }
                        }
                    }
                }
            }
            RecordButton { width: parent.width; compact: true; section: card; accent: root.accent }
        }

        Text {
            objectName: "cardError"
            visible: card.errorText.length > 0
            width: parent.width
            text: card.errorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: Tokens.dockCoral
        }
    }
}
