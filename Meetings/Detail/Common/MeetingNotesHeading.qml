import QtQuick
import QtQuick.Layouts
import Korvel.Rendering.Design

// A notes section's heading: the tinted symbol, the upper-case title and an optional
// right-aligned figure.
RowLayout {
    id: root
    property string title
    property string symbol
    property color symbolColor: Tokens.dockSecondary
    property string detail

    spacing: 7

    Item {
        implicitWidth: 12; implicitHeight: 12
        SymbolIcon {
            anchors.centerIn: parent
            width: 9; height: 9; pointSize: 9
            name: root.symbol
            color: root.symbolColor
        }
    }
    Text {
        objectName: "headingTitle"
        text: root.title
        textFormat: Text.PlainText
        font.pixelSize: 10; font.weight: Font.Medium
        font.letterSpacing: 1.5
        font.capitalization: Font.AllUppercase
        color: Tokens.dockSecondary
        Accessible.role: Accessible.Heading
        Accessible.name: root.title
    }
    Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
    Text {
        objectName: "headingDetail"
        visible: root.detail.length > 0
        text: root.detail
        textFormat: Text.PlainText
        font.pixelSize: 10; font.weight: Font.Medium
        color: Tokens.dockSecondary
    }
}
