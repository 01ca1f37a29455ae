import QtQuick
import Korvel.Rendering.Design
import Korvel.Rendering.Media
import Korvel.Modules.Media
import ".."

GallerySheet {
    title: "Media: playing with a cover over its spectrum; paused, spectrum refused; waiting; playing untitled"
    component Panel: RailCard {
        id: panel
        property alias store: view.store
        property bool showsSpectrum: false
        padding: 0
        clip: true
        Korvlet.accent: Tokens.dockLavender
        Item {
            width: 360
            height: 520
            // The rail's backdrop.
            MediaSpectrumView {
                visible: panel.showsSpectrum
                anchors.fill: parent
                bands: [0.62, 0.8, 0.55, 0.4, 0.47, 0.3, 0.22, 0.12]
                palette: panel.store ? panel.store.spectrumPalette : []
                isActive: true
            }
            MediaModuleView { id: view; anchors.fill: parent }
        }
    }
    Row {
        spacing: 16
        Panel { store: Samples.mediaStore("artwork"); showsSpectrum: true }
        Panel { store: Samples.mediaStore("paused") }
    }
    Row {
        spacing: 16
        Panel { store: Samples.mediaStore("waiting") }
        Panel { store: Samples.mediaStore("untitled") }
    }
}
