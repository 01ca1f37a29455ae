import QtQuick
import Korvel.Rendering.Design
import Korvel.Modules.Calendar
import ".."

GallerySheet {
    title: "Agenda: today with the now row; a past day; an event's detail whose link did not open; finished today; empty; not connected; denied"
    component Panel: RailCard {
        id: panel
        property alias store: view.store
        property alias detailId: view.detailId
        property alias searchMeetings: view.searchMeetings
        property alias linkNotice: view.linkNotice
        padding: 0
        clip: true // the rail's module scroll view clips a view taller than the panel
        Korvlet.accent: Tokens.dockMint
        CalendarModuleView { id: view; width: 360; height: 780 }
    }
    Row {
        spacing: 16
        Panel { store: Samples.calendarStore("today"); searchMeetings: function() {} }
        Panel { store: Samples.calendarStore("past") }
        Panel {
            store: Samples.calendarStore("today")
            detailId: Samples.eventWithAttendeesId(store)
            linkNotice: ({ link: "https://example.org/design-review",
                           message: "The link couldn’t be opened. No app on this computer opens it. Copy the address to open it elsewhere.",
                           address: "https://example.org/design-review" })
        }
    }
    Row {
        spacing: 16
        Panel { store: Samples.calendarStore("finished"); height: 620 }
        Panel { store: Samples.calendarStore("empty"); height: 620 }
        Panel { store: Samples.calendarStore("disconnected"); height: 620 }
        Panel { store: Samples.calendarStore("denied"); height: 620 }
    }
}
