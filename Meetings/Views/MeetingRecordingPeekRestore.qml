import QtQuick
import Korvel.Rendering.Design

// The link that brings back the rail's recording peek after the user dismissed it.
KorvelButton {
    id: root
    readonly property color accent: Korvlet.accent
    Accessible.name: qsTr("Show recording controls")
    contentItem: Row {
        spacing: 6
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 11; height: 11; pointSize: 11
            name: "sidebar.right"
            color: root.accent
        }
        Text { text: qsTr("Show recording controls"); font.pixelSize: 11; font.weight: Font.Medium; color: root.accent }
    }
}
