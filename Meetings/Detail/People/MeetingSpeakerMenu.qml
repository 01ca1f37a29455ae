import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Meetings.Detail.People
import Korvel.Meetings.Detail.Common

// The menu that names a speaker: under "From this calendar event" the attendees, the current
// name marked with a check, then "Enter a name…", which opens the detail view's rename dialog.
// The caller's button opens it with popup().
KorvelMenu {
    id: root
    required property MeetingDetailModel detail
    required property string speakerID
    readonly property string currentName: detail.speakerDisplayName(speakerID)
    readonly property bool hasAttendees: detail.attendeeNames.length > 0

    KorvelMenuItem {
        objectName: "attendeeHeader"
        visible: root.hasAttendees
        height: visible ? implicitHeight : 0
        enabled: false
        text: qsTr("From this calendar event")
    }
    Instantiator {
        model: root.detail.attendeeNames
        delegate: KorvelMenuItem {
            objectName: "attendeeItem"
            required property string modelData
            readonly property bool isCurrent: modelData === root.currentName
            text: modelData
            icon.name: isCurrent ? "checkmark" : ""
            onTriggered: root.detail.nameSpeaker(root.speakerID, modelData)
        }
        onObjectAdded: (index, object) => root.insertItem(index + 1, object)
        onObjectRemoved: (index, object) => root.removeItem(object)
    }
    KorvelMenuSeparator { visible: root.hasAttendees; height: visible ? implicitHeight : 0 }
    KorvelMenuItem {
        objectName: "enterNameItem"
        text: qsTr("Enter a name…")
        onTriggered: root.detail.beginRename(root.speakerID)
    }
}
