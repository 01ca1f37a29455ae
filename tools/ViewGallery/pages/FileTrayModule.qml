import QtQuick
import Korvel.Rendering.Design
import Korvel.Modules.FileTray
import ".."

GallerySheet {
    title: "File tray: rows with two selected and one hovered; empty; a drag over the empty tray; after a failed save"
    component Panel: RailCard {
        id: panel
        property alias store: view.store
        property alias view: view
        padding: 0
        clip: true // the rail's module scroll view clips a view taller than the panel
        Korvlet.accent: Tokens.dockBlue
        FileTrayModuleView { id: view; width: 360; height: 520 }
    }
    Row {
        spacing: 16
        Panel {
            id: files
            store: Samples.fileTrayStore("files")
            Component.onCompleted: {
                view.selection.press(Samples.fileTrayId(store, 0), view.orderedIds, false, false)
                view.selection.press(Samples.fileTrayId(store, 1), view.orderedIds, true, false)
                view.hoveredFileId = Samples.fileTrayId(store, 2)
            }
        }
        Panel { store: Samples.fileTrayStore("empty") }
    }
    Row {
        spacing: 16
        Panel {
            store: Samples.fileTrayStore("empty")
            Component.onCompleted: store.isTargeted = true
        }
        Panel { store: Samples.fileTrayStore("unsaved") }
    }
}
