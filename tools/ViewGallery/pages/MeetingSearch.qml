import QtQuick
import Korvel.Rendering.Design
import Korvel.Meetings.Search.Views
import ".."

GallerySheet {
    title: "Meeting search window: \"pricing\" typed over four meetings (two on one day, one done action, a title with markup), and the empty library"
    Column {
        spacing: 16
        MeetingSearchView {
            width: 1000
            height: 720
            store: searchStore
            model: Samples.searchModel(searchStore, "pricing")
        }
        MeetingSearchView {
            width: 860
            height: 600
            store: emptyStore
            model: Samples.searchModel(emptyStore, "")
        }
    }
    property QtObject searchStore: Samples.meetingStore("search")
    property QtObject emptyStore: Samples.meetingStore("empty")
}
