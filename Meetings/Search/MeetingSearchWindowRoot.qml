import QtQuick
import Korvel.Meetings.Search.Views

// The content of the meeting search window: the search view over the model, the store and
// the question in progress, on a dark backdrop.
Rectangle {
    id: root
    property QtObject model
    property QtObject store
    property QtObject ask
    property QtObject services
    readonly property alias searchView: searchView

    color: Qt.rgba(0.07, 0.07, 0.075, 1)

    MeetingSearchView {
        id: searchView
        objectName: "searchView"
        anchors.fill: parent
        model: root.model
        store: root.store
        ask: root.ask
        services: root.services
    }
}
