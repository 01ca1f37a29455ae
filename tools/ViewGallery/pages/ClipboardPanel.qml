import QtQuick
import Korvel.Rendering.Design
import Korvel.Modules.Clipboard
import ".."

GallerySheet {
    title: "Clipboard panel: history with the second row selected, empty history"
    Row {
        spacing: 16
        RailCard {
            padding: 0
            Korvlet.accent: Tokens.dockYellow
            ClipboardModuleView {
                id: filled
                width: 360
                height: implicitHeight
                store: Samples.clipboardStore(true)
                Component.onCompleted: Qt.callLater(() => filled.moveSelection(1))
            }
        }
        RailCard {
            padding: 0
            Korvlet.accent: Tokens.dockYellow
            ClipboardModuleView {
                width: 360
                height: implicitHeight
                store: Samples.clipboardStore(false)
            }
        }
    }
}
