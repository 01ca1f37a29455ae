import QtQuick
import Korvel.Meetings.Search.Views

// The content of the meeting search window: the search view over the model, the store and
// the question in progress; the view draws the window's backdrop.
Item {
    id: root
    property QtObject model
    property QtObject store
    property QtObject ask
    property QtObject services
    readonly property alias searchView: searchView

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
