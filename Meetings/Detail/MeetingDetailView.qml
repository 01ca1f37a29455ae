import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Meetings.Views
import Korvel.Meetings.Detail
import Korvel.Meetings.Detail.Common
import Korvel.Meetings.Detail.Notes
import Korvel.Meetings.Detail.Playback
import Korvel.Meetings.Detail.Topics
import Korvel.Meetings.Detail.Transcript

// One recorded meeting: the playback row ending with the options menu, the Notes/Transcript
// tabs beside the topics menu, the processing strip, the chosen tab, then the model status,
// stop reason, error, warnings and "Prepare meeting notes". Disabled while the meeting is
// being deleted. The pieces drawn by other views come in as components; each gets `detail`.
// Tab reaches the shown tab, Left and Right go to the other; Ctrl+Tab, Ctrl+Shift+Tab,
// Ctrl+Page Down and Ctrl+Page Up change the tab from anywhere in the view.
Column {
    id: root
    property QtObject store
    property string meetingId
    property bool showTranscriptInitially: false
    // Where the original-transcript choice persists.
    property QtObject defaults
    // The notes-pending card's view of the local language model.
    property QtObject availability
    // The clipboard and mail composer of copies and sharing (`MeetingDetailServices`).
    property QtObject services
    property Component playbackRow: null
    property Component optionsMenu: null
    property Component actionItems: null
    property Component topicChapters: null
    readonly property alias detail: detailModel
    readonly property alias renameDialog: renameDialog
    readonly property color accent: Korvlet.accent

    function handOver(item) {
        if (item && item.hasOwnProperty("detail"))
            item.detail = detailModel
    }

    spacing: 18
    enabled: !detailModel.isDeleting

    MeetingDetailModel {
        id: detailModel
        store: root.store
        meetingId: root.meetingId
        showTranscriptInitially: root.showTranscriptInitially
        defaults: root.defaults
        services: root.services
    }
    Component.onCompleted: detailModel.appear()
    Keys.onPressed: event => {
        const step = KeyboardNavigation.tabStep(event.key, event.modifiers)
        if (step === 0)
            return
        root.stepSection(step)
        event.accepted = true
    }
    // Shows the tab `step` on from the shown one, round the ends, and gives it the keys.
    function stepSection(step) {
        const sections = ["summary", "transcript"]
        const index = (sections.indexOf(detailModel.section) + step + sections.length) % sections.length
        detailModel.section = sections[index]
        const tab = tabRepeater.itemAt(index)
        if (tab)
            tab.forceActiveFocus(Qt.TabFocusReason)
    }

    // 1. Playback, ending with the options menu: this module's playback row, which places the
    // menu itself, unless the view is given another row.
    Row {
        objectName: "playbackRow"
        visible: playbackLoader.active || optionsLoader.active
        spacing: 11
        Loader {
            id: playbackLoader
            anchors.verticalCenter: parent.verticalCenter
            width: root.playbackRow === null ? root.width : undefined
            sourceComponent: root.playbackRow !== null ? root.playbackRow : builtInPlaybackRow
            onLoaded: root.handOver(item)
        }
        Loader {
            id: optionsLoader
            anchors.verticalCenter: parent.verticalCenter
            active: root.optionsMenu !== null && root.playbackRow !== null
            sourceComponent: root.optionsMenu
            onLoaded: root.handOver(item)
        }
    }
    Component {
        id: builtInPlaybackRow
        MeetingPlaybackRow { store: root.store; meetingId: root.meetingId; optionsMenu: root.optionsMenu }
    }

    // 2. Tabs and topics: side by side at their ideal width, else stacked.
    Item {
        id: tabRow
        readonly property bool fitsInOneRow: tabs.implicitWidth + 10 + topicsMenu.width <= root.width
        width: root.width
        implicitHeight: fitsInOneRow ? Math.max(tabs.implicitHeight, topicsMenu.implicitHeight)
                                     : tabs.implicitHeight + 10 + topicsMenu.implicitHeight
        Rectangle {
            id: tabs
            objectName: "tabs"
            y: tabRow.fitsInOneRow ? (tabRow.implicitHeight - height) / 2 : 0
            implicitWidth: tabButtons.implicitWidth + 6
            implicitHeight: tabButtons.implicitHeight + 6
            width: implicitWidth; height: implicitHeight
            radius: height / 2
            color: Tokens.subtleFill
            Row {
                id: tabButtons
                x: 3; y: 3
                spacing: 3
                Accessible.role: Accessible.PageTabList
                Repeater {
                    id: tabRepeater
                    model: [ "summary", "transcript" ]
                    delegate: KorvelButton {
                        id: tab
                        required property string modelData
                        required property int index
                        readonly property bool selected: detailModel.section === modelData
                        objectName: modelData + "Tab"
                        implicitHeight: 29
                        leftPadding: 16; rightPadding: 16
                        checkable: false
                        focusPolicy: selected ? Qt.TabFocus : Qt.NoFocus
                        Accessible.role: Accessible.PageTab
                        Accessible.name: detailModel.sectionTitles[tab.index]
                        Accessible.selected: selected
                        onClicked: detailModel.section = modelData
                        Keys.onLeftPressed: root.stepSection(-1)
                        Keys.onRightPressed: root.stepSection(1)
                        background: Rectangle { radius: height / 2; color: Tokens.withOpacity(Tokens.selectedTabFill, tab.selected ? 1 : 0) }
                        contentItem: Text {
                            verticalAlignment: Text.AlignVCenter
                            text: detailModel.sectionTitles[tab.index]
                            font.pixelSize: 12; font.weight: Font.Medium
                            color: tab.selected ? Tokens.dockText : Tokens.dockSecondary
                        }
                    }
                }
            }
        }
        MeetingTopicsMenu {
            id: topicsMenu
            objectName: "topicsMenu"
            x: tabRow.fitsInOneRow ? tabs.width + 10 : 0
            y: tabRow.fitsInOneRow ? (tabRow.implicitHeight - height) / 2 : tabs.height + 10
            width: Math.min(implicitWidth, 125)
            store: root.store
            meetingId: root.meetingId
        }
    }

    // 3. Processing.
    Row {
        objectName: "processingStrip"
        visible: detailModel.showsProcessingStrip
        width: root.width
        spacing: 8
        DockSpinner {
            anchors.verticalCenter: parent.verticalCenter
            width: 14; height: 14
            running: parent.visible
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: root.width - 14 - 26 - 2 * parent.spacing
            text: detailModel.processingText
            elide: Text.ElideRight
            font.pixelSize: 11
            color: Tokens.dockSecondary
        }
        KorvelButton {
            objectName: "stopProcessingButton"
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: qsTr("Stop processing meeting notes")
            onClicked: detailModel.cancelProcessing()
            contentItem: Item {
                implicitWidth: 26; implicitHeight: 26
                SymbolIcon {
                    anchors.centerIn: parent
                    width: 10; height: 10; pointSize: 10
                    name: "xmark"
                    color: Tokens.dockSecondary
                }
            }
        }
    }

    // 4. The chosen tab.
    MeetingNotesTab {
        id: notesTab
        objectName: "notesTab"
        visible: detailModel.section === "summary"
        width: root.width
        detail: detailModel
        availability: root.availability
        actionItems: root.actionItems
        topicChapters: root.topicChapters
    }
    Loader {
        objectName: "transcriptTabSlot"
        active: detailModel.section === "transcript"
        visible: active
        width: root.width
        sourceComponent: Component { MeetingTranscriptTab { objectName: "transcriptView"; detail: detailModel } }
    }

    // 5–8. The model offer, stop reason, error and warnings.
    Loader {
        objectName: "modelStatus"
        active: detailModel.showsModelStatus
        visible: active
        width: root.width
        sourceComponent: Component { MeetingModelStatus { store: root.store; showsReady: false } }
    }
    Row {
        objectName: "stopReason"
        visible: detailModel.stopReasonText.length > 0
        width: root.width
        spacing: 5
        SymbolIcon {
            width: 10; height: 10; pointSize: 10
            name: "stop.circle"
            color: Tokens.dockSecondary
        }
        Text {
            width: root.width - 15
            text: detailModel.stopReasonText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 10
            color: Tokens.dockSecondary
        }
    }
    Text {
        objectName: "errorMessage"
        visible: text.length > 0
        width: root.width
        text: detailModel.errorText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 11
        color: Tokens.dockCoral
    }
    Repeater {
        model: detailModel.warnings
        delegate: Text {
            objectName: "warning"
            required property string modelData
            width: root.width
            text: modelData
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 10
            color: Tokens.dockSecondary
        }
    }

    // 9. Prepare.
    KorvelButton {
        objectName: "prepareNotesButton"
        Accessible.name: qsTr("Prepare meeting notes")
        visible: detailModel.showsPrepareNotes
        enabled: detailModel.canPrepareNotes
        opacity: enabled ? 1 : Tokens.disabledControlOpacity
        onClicked: detailModel.prepareNotes()
        contentItem: Row {
            spacing: 5
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 11; height: 11; pointSize: 11
                name: "arrow.clockwise"
                color: root.accent
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Prepare meeting notes")
                font.pixelSize: 12; font.weight: Font.Medium
                color: root.accent
            }
        }
    }

    // The rename dialog, open while a speaker is being named.
    KorvelDialog {
        id: renameDialog
        objectName: "renameDialog"
        title: qsTr("Name this speaker")
        message: qsTr("This name applies to this meeting.")
        acceptTitle: qsTr("Save")
        canAccept: detailModel.canSaveSpeakerName
        accent: root.accent
        onClosed: detailModel.cancelRename()
        onAccepted: detailModel.saveRename()
        KorvelTextField {
            objectName: "speakerNameField"
            width: parent.width
            focus: true
            placeholderText: qsTr("Name")
            text: detailModel.speakerName
            onTextEdited: detailModel.speakerName = text
            onAccepted: renameDialog.acceptIfAllowed()
        }
    }

    // The deletion confirmation the options menu asks for.
    MeetingDeletionModel { id: deletionModel; store: root.store; meetingId: root.meetingId }
    MeetingDeletionConfirmation {
        id: deletionConfirmation
        deletion: deletionModel
        onClosed: detailModel.confirmDelete = false
    }
    Connections {
        target: detailModel
        function onRenameChanged() {
            if (detailModel.renameID.length > 0)
                renameDialog.open()
            else
                renameDialog.close()
        }
        function onConfirmDeleteChanged() {
            if (detailModel.confirmDelete)
                deletionConfirmation.open()
        }
    }
}
