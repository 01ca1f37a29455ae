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
                    // The sample clip with the timed budget transcript.
                    detail.panel.openRecording("6F1C2A10-0000-4000-8000-000000000001")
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
