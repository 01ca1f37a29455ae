import QtQuick
import Korvel.Rendering.Design
import Korvel.Meetings.Detail.Notes
import Korvel.Meetings.Detail.ActionItems
import Korvel.Meetings.Detail.Common
import Korvel.Meetings.Detail.People
import Korvel.Meetings.Detail.Topics

// The Notes tab: the notes stack when the meeting has notes, nothing while it is processed
// without them, else what stands in for them and the people. Action items and topic chapters
// are this module's checklist and chapters unless the detail view is given other components.
Column {
    id: root
    required property MeetingDetailModel detail
    property QtObject availability
    property Component actionItems: null
    property Component topicChapters: null
    readonly property alias notes: notesModel
    readonly property color accent: Korvlet.accent

    spacing: 24

    MeetingNotesModel { id: notesModel; store: root.detail.store; meetingId: root.detail.meetingId }

    // Pending.
    MeetingNotesPending {
        objectName: "notesPending"
        visible: notesModel.content === "pending"
        width: root.width
        store: root.detail.store
        meetingId: root.detail.meetingId
        availability: root.availability
        onReadTranscript: root.detail.section = "transcript"
    }
    // The notes stack.
    MeetingNotesUpdateCard { objectName: "notesUpdateCard"; visible: notesModel.showsUpdateCard; width: root.width; notes: notesModel }
    MeetingSuggestedTopics { objectName: "suggestedTopics"; visible: notesModel.showsSuggestedTopics; width: root.width; notes: notesModel }
    MeetingPeopleSection {
        objectName: "peopleSection"
        visible: notesModel.showsPeople
        width: root.width
        detail: root.detail
        people: notesModel.people
    }
    Column {
        objectName: "overviewSection"
        visible: notesModel.showsOverview
        width: root.width
        spacing: 9
        MeetingNotesHeading { width: parent.width; title: qsTr("At a glance"); symbol: "sparkles"; symbolColor: root.accent }
        Repeater {
            model: parent.visible ? notesModel.overview : null
            delegate: MeetingInsightRow {
                required text
                required segmentIDs
                width: root.width
                store: root.detail.store; meetingId: root.detail.meetingId
                bullet: "dot"
            }
        }
    }
    Column {
        objectName: "decisionsSection"
        visible: notesModel.showsDecisions
        width: root.width
        spacing: 9
        MeetingNotesHeading {
            width: parent.width
            title: qsTr("Decisions"); symbol: "diamond.fill"; symbolColor: Tokens.dockYellow
            detail: notesModel.decisionCount
        }
        Repeater {
            model: parent.visible ? notesModel.decisions : null
            delegate: MeetingInsightRow {
                required text
                required segmentIDs
                width: root.width
                store: root.detail.store; meetingId: root.detail.meetingId
                bullet: "diamond"
            }
        }
    }
    Loader {
        objectName: "actionItemsSlot"
        active: notesModel.showsActionItems
        visible: active
        width: root.width
        sourceComponent: root.actionItems !== null ? root.actionItems : checklist
        onLoaded: if (item.hasOwnProperty("detail")) item.detail = root.detail
    }
    Loader {
        objectName: "topicChaptersSlot"
        active: notesModel.showsTopics
        visible: active
        width: root.width
        sourceComponent: root.topicChapters !== null ? root.topicChapters : chapters
        onLoaded: if (item.hasOwnProperty("detail")) item.detail = root.detail
    }
    Component {
        id: checklist
        MeetingActionItems { store: root.detail.store; meetingId: root.detail.meetingId }
    }
    Component {
        id: chapters
        MeetingTopics { store: root.detail.store; meetingId: root.detail.meetingId }
    }
    Text {
        objectName: "provenance"
        visible: notesModel.content === "notes"
        width: root.width
        text: notesModel.provenance
        wrapMode: Text.Wrap
        font.pixelSize: 10
        color: Tokens.dockSecondary
    }
}
