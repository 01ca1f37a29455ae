import QtQuick
import Korvel.Rendering.Design
import ".."

GallerySheet {
    title: "Glass surface and backdrop"
    Row {
        spacing: 16
        Repeater {
            model: [
                { label: "glass", glass: true, reduced: false },
                { label: "black", glass: false, reduced: false },
                { label: "reduced transparency", glass: true, reduced: true }
            ]
            Column {
                required property var modelData
                spacing: 4
                LiquidGlassSurface {
                    width: 150; height: 200
                    isGlass: parent.modelData.glass
                    reducesTransparency: parent.modelData.reduced
                }
                GalleryLabel { text: parent.modelData.label }
            }
        }
        Column {
            spacing: 4
            KorvelGlassBackdrop {
                width: 200; height: 200
                accent: Tokens.dockBlue
                reducesTransparency: false
                Text {
                    anchors.centerIn: parent
                    text: "Backdrop, blue accent"
                    color: Tokens.dockText
                    font.pixelSize: 12
                }
            }
            GalleryLabel { text: "window backdrop" }
        }
    }
}
