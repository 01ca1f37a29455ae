import QtQuick
import Korvel.Rendering.Design

// The heading every guide page starts with: a small upper-case eyebrow, a large title and a
// detail paragraph that wraps and is never cut short.
Column {
    id: heading
    property string eyebrow
    property string title
    property string detail
    width: parent ? parent.width : implicitWidth
    spacing: 8

    Text {
        text: heading.eyebrow.toUpperCase()
        textFormat: Text.PlainText
        color: KorvelSettingsTheme.accent
        font.pixelSize: 9
        font.weight: Font.DemiBold
        font.letterSpacing: 1.5
        Accessible.ignored: true
    }
    Text {
        objectName: "pageTitle"
        width: parent.width
        text: heading.title
        textFormat: Text.PlainText
        color: Tokens.dockText
        wrapMode: Text.Wrap
        font.pixelSize: 26
        font.weight: Font.DemiBold
        font.letterSpacing: -0.65
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Text {
        width: parent.width
        text: heading.detail
        textFormat: Text.PlainText
        color: Tokens.dockSecondary
        wrapMode: Text.Wrap
        font.pixelSize: 12
        lineHeightMode: Text.FixedHeight
        lineHeight: 12 * 1.2 + 3
    }
}
