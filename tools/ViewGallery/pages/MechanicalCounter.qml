import QtQuick
import Korvel.Rendering.Design
import ".."

GallerySheet {
    title: "Rolling-digit counter"
    RailCard {
        padding: 14
        Repeater {
            model: [{ v: 754, t: "12:34", s: 9 }, { v: 299, t: "04:59", s: 12 }, { v: 10, t: "10", s: 9 }, { v: 3725, t: "62:05", s: 18 }]
            Column {
                required property var modelData
                spacing: 4
                Rectangle {
                    width: counter.width; height: counter.height
                    color: "transparent"
                    border.color: Qt.rgba(1, 1, 1, 0.15)
                    DockMechanicalCounter {
                        id: counter
                        value: parent.parent.modelData.v
                        text: parent.parent.modelData.t
                        fontSize: parent.parent.modelData.s
                        color: Tokens.dockMint
                    }
                }
                Text {
                    text: counter.width.toFixed(2) + " × " + counter.height.toFixed(1)
                    font.pixelSize: 9
                    color: Tokens.dockSecondary
                }
            }
        }
    }
}
