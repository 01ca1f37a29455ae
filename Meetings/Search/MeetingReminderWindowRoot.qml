import QtQuick
import Korvel.Rendering.Design

// The content of the "Add reminder" window on the rail's surface and mint accent: the
// reminder review goes into `reviewSlot`; until it is there, the slot names the draft.
Rectangle {
    id: root
    property QtObject store
    property string draftTitle
    property bool showsKorvelOption

    color: Tokens.dockSurface
    Korvlet.accent: Tokens.dockMint

    Item {
        id: reviewSlot
        objectName: "reviewSlot"
        anchors.fill: parent
        anchors.margins: 20

        Text {
            width: parent.width
            text: root.draftTitle
            color: Tokens.dockText
            font.pixelSize: 15
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
    }
}
