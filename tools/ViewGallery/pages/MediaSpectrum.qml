import QtQuick
import Korvel.Rendering.Design
import Korvel.Rendering.Media
import ".."

GallerySheet {
    title: "Spectrum: at rest, grey; bass-heavy; bright, with onsets; a short palette repeated"
    Row {
        spacing: 16
        Repeater {
            model: [
                { bands: [], impulses: [], palette: [] },
                { bands: [0.9, 0.75, 0.5, 0.3, 0.2, 0.12, 0.08, 0.04], impulses: [],
                  palette: ["#e8553d", "#f2a541", "#7a2e8c", "#c23b6b"] },
                { bands: [0.3, 0.45, 0.6, 0.8, 0.7, 0.65, 0.5, 0.4], impulses: [0, 0, 1, 0.6, 0, 0, 0, 0],
                  palette: ["#3d8be8", "#41e0f2", "#2e4a8c", "#6bc2a3"] },
                { bands: [0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5], impulses: [],
                  palette: ["#55c46a", "#f0e05a"] },
            ]
            RailCard {
                id: card
                required property var modelData
                padding: 0
                clip: true
                MediaSpectrumView {
                    width: 220
                    height: 300
                    bands: card.modelData.bands
                    impulses: card.modelData.impulses
                    palette: card.modelData.palette
                    isActive: card.modelData.bands.length > 0
                }
            }
        }
    }
}
