import QtQuick
import Korvel.Rendering.Design
import Korvel.Modules.Notes
import ".."

GallerySheet {
    title: "Notes: library; editor after a failed save; empty; no matches; unreadable file"
    component Panel: RailCard {
        id: panel
        property alias store: view.store
        property alias detailId: view.detailId
        property alias query: view.query
        padding: 0
        clip: true // the rail's module scroll view clips a view taller than the panel
        Korvlet.accent: Tokens.dockYellow
        NotesModuleView { id: view; width: 360; height: 520 }
    }
    Row {
        spacing: 16
        Panel { store: Samples.notesStore("library") }
        Panel {
            store: Samples.notesStore("unsaved")
            detailId: Samples.newestNoteId(store)
        }
    }
    Row {
        spacing: 16
        Panel { store: Samples.notesStore("empty") }
        Panel { store: Samples.notesStore("library"); query: "zebra" }
        Panel { store: Samples.notesStore("unreadable") }
    }
}
