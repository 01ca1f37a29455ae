import QtQuick
import Korvel.Rendering.Design
import ".."

GallerySheet {
    title: "Design tokens, section label, button"
    Row {
        spacing: 8
        Repeater {
            model: ["dockText", "dockSecondary", "dockSurface", "dockCoral", "dockMint", "dockLavender", "dockBlue", "dockYellow"]
            Rectangle {
                required property string modelData
                width: 100; height: 48; radius: 8
                color: Tokens[modelData]
                border.color: Qt.rgba(0.5, 0.5, 0.5, 0.4)
                Text {
                    anchors.centerIn: parent
                    text: parent.modelData
                    font.pixelSize: 10
                    color: Tokens.contrastingText(parent.color)
                }
            }
        }
    }
    RailCard {
        padding: 14
        Column {
            width: 260
            spacing: 10
            DockSectionLabel { width: parent.width; title: "Recent meetings" }
            DockSectionLabel { width: parent.width; title: "Clipboard"; detail: "12 items" }
            Row {
                spacing: 16
                KorvelButton {
                    contentItem: Text { text: "Plain button"; color: Tokens.dockText; font.pixelSize: 12 }
                }
                KorvelButton {
                    down: true
                    contentItem: Text { text: "Pressed (1.5 pt lower)"; color: Tokens.dockText; font.pixelSize: 12 }
                }
            }
        }
    }
}
