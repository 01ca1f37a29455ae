import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Meetings.Detail.Spelling

// A popover holding a new spelling form, open while `shown` holds. A click outside or Escape
// closes it like Cancel, without saving.
Popup {
    id: root
    property bool shown: false
    property var suggestions: []
    property QtObject defaults
    signal saved(string heard, string term, bool remember)
    signal cancelled()

    padding: 0
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onShownChanged: shown ? open() : close()
    Component.onCompleted: if (shown) open()
    onClosed: if (shown) cancelled()

    background: KorvelPopupCard {
        radius: 12
        color: Tokens.dockSurface
    }
    contentItem: Loader {
        // A popup's items leave the item tree, so the accent of the place that opens it is
        // handed over.
        Korvlet.accent: root.parent ? root.parent.Korvlet.accent : Tokens.dockMint
        // A new form every time the popover opens.
        active: root.opened || root.visible
        focus: true
        sourceComponent: MeetingSpellingCorrection {
            objectName: "spellingForm"
            focus: true
            suggestions: root.suggestions
            defaults: root.defaults
            onSaved: (heard, term, remember) => root.saved(heard, term, remember)
            onCancelled: root.cancelled()
        }
    }
}
