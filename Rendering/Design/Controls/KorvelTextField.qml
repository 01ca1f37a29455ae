import QtQuick
import QtQuick.Templates as T
import Korvel.Rendering.Design.Controls
import Korvel.Rendering.Design.Tokens

// A one-line field of Korvel's dark forms, whatever the desktop's palette: light text on a
// faint fill, the placeholder in the secondary colour, a ring in the accent while it has the
// keys. Text longer than the field scrolls inside it.
T.TextField {
    id: field
    implicitWidth: 120
    implicitHeight: 30
    leftPadding: 9; rightPadding: 9
    verticalAlignment: TextInput.AlignVCenter
    font.pixelSize: 13
    color: Tokens.dockText
    placeholderTextColor: Tokens.dockSecondary
    selectionColor: Tokens.withOpacity(Korvlet.accent, Tokens.textSelectionAlpha)
    selectedTextColor: Tokens.dockText
    selectByMouse: true
    clip: true

    Text {
        objectName: "placeholder"
        x: field.leftPadding
        y: field.topPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height - field.topPadding - field.bottomPadding
        visible: field.length === 0 && field.preeditText.length === 0
        text: field.placeholderText
        textFormat: Text.PlainText
        font: field.font
        color: field.placeholderTextColor
        verticalAlignment: field.verticalAlignment
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: 8
        color: field.activeFocus ? Tokens.fieldFillFocused : Tokens.fieldFill
        border.width: field.activeFocus ? 1 : 0
        border.color: Tokens.withOpacity(Korvlet.accent, 0.5)
    }
}
