import QtQuick
import Korvel.Rendering.Design

// A compact label: a small symbol, then the title.
Row {
    id: root
    property string symbol
    property string title
    property color color: Tokens.dockSecondary
    property int pixelSize: 10

    spacing: 4

    SymbolIcon {
        anchors.verticalCenter: parent.verticalCenter
        width: root.pixelSize - 1; height: root.pixelSize - 1; pointSize: root.pixelSize - 1
        name: root.symbol
        color: root.color
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        textFormat: Text.PlainText
        font.pixelSize: root.pixelSize
        color: root.color
    }
}
