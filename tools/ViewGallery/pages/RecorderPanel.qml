import QtQuick
import Korvel.Rendering.Design
import Korvel.Modules.Recorder
import ".."

GallerySheet {
    title: "Recorder panel: capture, library, a recording's passages, the empty library"
    Row {
        spacing: 16
        RailCard {
            padding: 0
            Korvlet.accent: Tokens.dockCoral
            RecorderModuleView {
                width: 360
                height: implicitHeight
                store: Samples.recorderStore(false)
            }
        }
        RailCard {
            padding: 0
            Korvlet.accent: Tokens.dockCoral
            RecorderModuleView {
                id: library
                width: 360
                height: implicitHeight
                store: Samples.recorderStore(true)
                Component.onCompleted: library.panel.selectSection("Library")
            }
        }
        RailCard {
            padding: 0
            Korvlet.accent: Tokens.dockCoral
            RecorderModuleView {
                id: detail
                width: 360
                height: implicitHeight
                store: Samples.recorderStore(true)
                Component.onCompleted: {
                    detail.panel.selectSection("Library")
                    const rows = detail.panel.rows
                    const timed = rows.find(row => row.preview.startsWith("Budget"))
                    detail.panel.openRecording((timed || rows[0]).id)
                }
            }
        }
        RailCard {
            padding: 0
            Korvlet.accent: Tokens.dockCoral
            RecorderModuleView {
                id: empty
                width: 360
                height: implicitHeight
                store: Samples.recorderStore(false)
                Component.onCompleted: empty.panel.selectSection("Library")
            }
        }
    }
}
