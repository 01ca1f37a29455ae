import QtQuick
import Korvel.Meetings.Views
import Korvel.Meetings.Brief
import Korvel.Meetings.Detail
import Korvel.Meetings.LiveTranscript

// The meeting views that the capture and agenda panels hold. KorvelModulePanel makes this
// object by address when such a panel first shows, so that the meeting views, and all they
// use, are not compiled while Korvel starts.
QtObject {
    id: views
    required property QtObject view

    // The capture module's Meetings tab; an expanded meeting shows its detail view.
    readonly property Component meetingsTab: Component {
        MeetingLibrarySection {
            store: views.view.meetingStore()
            detailView: views.meetingDetail
            liveTranscript: views.liveTranscriptView
        }
    }

    // The live transcript under a recording's strip; it shows lines while the setting is on.
    readonly property Component liveTranscriptView: Component {
        MeetingLiveTranscriptView { feed: views.view.liveTranscriptFeed() }
    }

    // An expanded meeting's detail view, in the Meetings tab and the agenda's meetings card,
    // with the options menu at the end of its playback row.
    readonly property Component meetingDetail: Component {
        MeetingDetailView {
            defaults: views.view.meetingDefaults()
            availability: views.view.meetingNotesAvailability()
            services: views.view.meetingDetailServices()
            optionsMenu: Component { MeetingOptionsMenu {} }
        }
    }

    // The agenda's meetings card under an open event.
    readonly property Component agendaMeetingContent: Component {
        Item {
            property string eventIdentity
            property bool canJoinMeeting: false
            readonly property QtObject hooks: views.view.agendaHooks()
            // The revision is read in the condition, so the binding follows it when compiled.
            readonly property var content: hooks.revision >= 0 ? hooks.meetingContent(eventIdentity, canJoinMeeting)
                                                               : undefined
            implicitHeight: card.visible ? card.implicitHeight : 0
            MeetingEventSection {
                id: card
                visible: parent.content.store !== undefined
                width: parent.width
                store: parent.content.store ?? null
                event: parent.content.event
                calendarEvents: parent.content.calendarEvents
                recordingPreferences: parent.content.recordingPreferences ?? null
                canJoinMeeting: parent.content.canJoinMeeting ?? false
                activity: parent.content.activity ?? null
                detailView: views.meetingDetail
                liveTranscript: views.liveTranscriptView
            }
        }
    }
    // The brief hint under the agenda's featured event, when its series met before.
    readonly property Component agendaFeaturedContent: Component {
        Item {
            property string eventIdentity
            readonly property QtObject hooks: views.view.agendaHooks()
            readonly property var brief: hooks.revision >= 0 ? hooks.featuredBrief(eventIdentity) : undefined
            readonly property bool hasContent: brief !== undefined
            implicitHeight: hasContent ? hint.implicitHeight : 0
            MeetingBriefHint {
                id: hint
                visible: parent.hasContent
                width: parent.width
                brief: parent.brief
            }
        }
    }
}
