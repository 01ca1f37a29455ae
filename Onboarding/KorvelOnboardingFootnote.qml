import QtQuick
import Korvel.Rendering.Design

// One note row of a guide page: a small symbol in the accent beside a text that wraps and is
// never cut short, the symbol on the text's first line.
Row {
    id: note
    property string symbol
    property string text
    width: parent ? parent.width : implicitWidth
    spacing: 8

    Item {
        width: 16
        height: noteText.firstLineHeight
        Accessible.ignored: true
        SymbolIcon {
            anchors.centerIn: parent
            width: 10
            height: 10
            name: note.symbol
            pointSize: 10
            color: Tokens.withOpacity(KorvelSettingsTheme.accent, Tokens.footnoteSymbolAlpha)
        }
    }
    Text {
        id: noteText
        readonly property real firstLineHeight: 11 * 1.2 + 2
        width: parent.width - 16 - parent.spacing
        text: note.text
        textFormat: Text.PlainText
        color: Tokens.dockSecondary
        wrapMode: Text.Wrap
        font.pixelSize: 11
        lineHeightMode: Text.FixedHeight
        lineHeight: firstLineHeight
    }
}
