import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvel.Rendering.Design
import Korvel.Meetings.Views

// The meetings tab: the header with the record button, the call offer, the way to the
// meeting search, then the library (newest first, one row expanded at most) or the empty
// state, and the store's error line. The expanded row shows the recording strip while its
// meeting records, else the meeting's details (the `detailView` slot).
Column {
    id: root
    property QtObject store
    // Builds the details of an expanded meeting (properties store, meetingId); none until that view exists.
    property Component detailView: null
    // The live transcript under the recording strip; none when null.
    property Component liveTranscript: null
    readonly property color accent: Korvlet.accent
    readonly property alias model: section
    readonly property alias list: list

    spacing: 15

    MeetingLibrarySectionModel { id: section; store: root.store }
    Component.onCompleted: section.appeared()

    RowLayout {
        width: root.width
        DockSectionLabel {
            Layout.fillWidth: true
            title: qsTr("Meetings")
            detail: section.countText
        }
        KorvelButton {
            id: recordButton
            objectName: "recordMeetingButton"
            enabled: section.canRecord
            Accessible.name: section.recordTitle
            onClicked: section.record()
            contentItem: Item {
                implicitWidth: recordRow.implicitWidth + 10
                implicitHeight: 28
                opacity: recordButton.enabled || section.isStarting ? 1 : Tokens.disabledControlOpacity
                Row {
                    id: recordRow
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    DockSpinner {
                        visible: section.isStarting
                        running: visible
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14; height: 14
                    }
                    SymbolIcon {
                        visible: !section.isStarting
                        anchors.verticalCenter: parent.verticalCenter
                        width: 10; height: 10; pointSize: 10
                        name: "mic.fill"
                        color: root.accent
                    }
                    Text {
                        text: section.recordTitle
                        font.pixelSize: 11; font.weight: Font.Medium
                        color: root.accent
                    }
                }
            }
        }
    }

    MeetingCallBanner {
        objectName: "callBanner"
        width: root.width
        store: root.store
    }

    KorvelButton {
        id: searchRow
        objectName: "searchMeetingsButton"
        width: root.width
        Accessible.name: qsTr("Search all meetings")
        onClicked: section.searchAll()
        contentItem: Item {
            implicitHeight: 38
            Rectangle { anchors.fill: parent; radius: 11; color: Tokens.fieldFill }
            Row {
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 24
                spacing: 9
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 12; height: 12; pointSize: 12
                    name: "magnifyingglass"
                    color: root.accent
                }
                Text {
                    id: searchText
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Search all meetings")
                    font.pixelSize: 12; font.weight: Font.Medium
                    color: root.accent
                }
                Item { width: Math.max(0, parent.width - 12 - searchText.width - 10 - 3 * parent.spacing); height: 1 }
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10; height: 10; pointSize: 10
                    name: "arrow.up.forward"
                    color: root.accent
                }
            }
        }
    }

    Column {
        objectName: "emptyLibrary"
        visible: section.isEmpty
        width: root.width
        spacing: 12
        Text {
            width: parent.width
            text: qsTr("Record a conversation here, or open an event in Agenda to keep its notes together.")
            wrapMode: Text.Wrap
            lineHeight: 1.25
            font.pixelSize: 12
            color: Tokens.dockSecondary
        }
        MeetingModelStatus {
            width: parent.width
            store: root.store
            showsReady: false
        }
    }

    // Only the rows in the panel's view are made.
    ViewportListView {
        id: list
        objectName: "meetingList"
        visible: !section.isEmpty
        width: root.width
        model: section.rows
        delegate: Column {
            id: entry
            required property string meetingId
            readonly property bool isExpanded: section.selectedId === meetingId
            readonly property bool isRecording: section.activeId === meetingId
            width: list.width

            MeetingLibraryRow {
                objectName: "meetingRow"
                width: entry.width
                store: root.store
                meetingId: entry.meetingId
                isExpanded: entry.isExpanded
                onOpen: section.open(entry.meetingId)
            }
            Loader {
                objectName: "recordingStripSlot"
                active: entry.isExpanded && entry.isRecording
                visible: active
                width: entry.width
                sourceComponent: Item {
                    width: entry.width
                    implicitHeight: strip.implicitHeight + 28
                    MeetingRecordingControls {
                        id: strip
                        y: 14
                        width: parent.width
                        store: root.store
                        liveTranscript: root.liveTranscript
                    }
                }
            }
            Loader {
                objectName: "detailSlot"
                active: entry.isExpanded && !entry.isRecording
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

    Text {
        objectName: "libraryError"
        visible: section.errorText.length > 0
        width: root.width
        text: section.errorText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 11
        color: Tokens.dockCoral
    }
}
