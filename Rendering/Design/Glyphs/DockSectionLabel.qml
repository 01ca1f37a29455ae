import QtQuick
import Korvel.Rendering.Design.Glyphs
import Korvel.Rendering.Design.Tokens
import QtQuick.Layouts

// The small upper-case heading above a group of rows, with an optional detail at the
// trailing edge in its own case.
RowLayout {
    id: root
    property string title
    property string detail
    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: detail.length > 0 ? title + ", " + detail : title

    Text {
        text: root.title
        font.pixelSize: Tokens.sectionLabelFontSize
        font.weight: Font.Medium
        font.letterSpacing: Tokens.sectionLabelTracking
        font.capitalization: Font.AllUppercase
        color: Tokens.dockSecondary
        elide: Text.ElideRight
        Layout.fillWidth: true
    }
    Text {
        visible: root.detail.length > 0
        text: root.detail
        font.pixelSize: Tokens.sectionLabelFontSize
        font.weight: Font.Medium
        color: Tokens.dockSecondary
    }
}
