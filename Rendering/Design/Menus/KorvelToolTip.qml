import QtQuick
import QtQuick.Templates as T
import Korvel.Rendering.Design.Menus
import Korvel.Rendering.Design.Surfaces
import Korvel.Rendering.Design.Tokens

// The attached ToolTip's look in Korvel's windows (see SharedToolTip): a small dark card with
// light text beside what it describes, never over it nor over the text around it. It shows
// with a short fade and goes at once when its item stops being hovered.
T.ToolTip {
    id: tip
    objectName: "korvelToolTip"
    // Left of the item, above, below or right: the first side with room that covers no text
    // (ToolTipPlacement); placed each time it opens or its text changes size.
    readonly property point placed: parent && visible
                                    ? ToolTipPlacement.position(parent, implicitWidth, implicitHeight, margins)
                                    : Qt.point(0, 0)
    x: placed.x
    y: placed.y
    margins: 6
    padding: 7
    leftPadding: 10
    rightPadding: 10
    implicitWidth: Math.min(Math.ceil(label.implicitWidth) + leftPadding + rightPadding, 280)
    implicitHeight: label.implicitHeight + topPadding + bottomPadding
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent

    contentItem: Text {
        id: label
        text: tip.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Tokens.dockText
    }
    background: KorvelPopupCard {
        radius: 8
    }
    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Tokens.reducesMotion ? 0 : 90 }
    }
    exit: null
}
