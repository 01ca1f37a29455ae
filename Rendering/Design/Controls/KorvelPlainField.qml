import QtQuick
import QtQuick.Templates as T
import Korvel.Rendering.Design.Controls
import Korvel.Rendering.Design.Tokens

// A borderless one-line field on the rail's panels: light text, the placeholder in the
// secondary colour while empty, as tall as its font; the focus ring around it while it has the
// keys.
T.TextField {
    id: field
    // False leaves the ring to the item around the field that draws it (a search capsule).
    property bool drawsFocusRing: true
    implicitHeight: Math.max(contentHeight, placeholderLabel.implicitHeight) + topPadding + bottomPadding
    padding: 0
    background: null
    color: Tokens.dockText
    placeholderTextColor: Tokens.dockSecondary
    selectionColor: Tokens.withOpacity(Korvlet.accent, 0.45)
    selectByMouse: true
    verticalAlignment: TextInput.AlignVCenter

    Text {
        id: placeholderLabel
        objectName: "placeholder"
        anchors.fill: parent
        text: field.placeholderText
        textFormat: Text.PlainText
        font: field.font
        color: field.placeholderTextColor
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        visible: field.length === 0 && field.preeditText.length === 0
    }
    FocusRing {
        radius: 8
        shown: field.activeFocus && field.drawsFocusRing
    }
}
