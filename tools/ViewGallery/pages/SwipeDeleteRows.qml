import QtQuick
import Korvel.Rendering.Design
import ".."

GallerySheet {
    title: "Swipe-to-delete rows: closed, 40 pt, open, over-dragged"
    RailCard {
        padding: 0
        Column {
            width: 300
            Repeater {
                model: [0, 40, 88, 104]
                SwipeDeleteRow {
                    required property real modelData
                    required property int index
                    width: 300; height: 44
                    itemId: index
                    reveal: modelData
                    Rectangle {
                        anchors.fill: parent
                        color: Tokens.dockSurface
                        Text {
                            x: 12
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Clipboard entry " + (parent.parent.parent.index + 1)
                            color: Tokens.dockText
                            font.pixelSize: 12
                        }
                        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Qt.rgba(1, 1, 1, 0.06) }
                    }
                }
            }
        }
    }
}
