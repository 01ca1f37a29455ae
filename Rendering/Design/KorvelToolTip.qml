import QtQuick
import QtQuick.Templates as T
import Korvel.Rendering.Design

// The attached ToolTip's look in Korvel's windows (see SharedToolTip): a small dark card with
// light text beside what it describes, never over it. It shows with a short fade and goes at
// once when its item stops being hovered.
T.ToolTip {
    id: tip
    objectName: "korvelToolTip"
    // Left of the item where the window has room (the rail sits at the screen's right edge),
    // else below it, else above it.
    readonly property point itemInWindow: parent ? parent.mapToItem(null, 0, 0) : Qt.point(0, 0)
    readonly property bool fitsLeft: itemInWindow.x >= implicitWidth + 8 + margins
    readonly property bool fitsBelow: !parent || !parent.Window.window
                                      || itemInWindow.y + parent.height + 6 + implicitHeight + margins
                                         <= parent.Window.window.height
    x: !parent ? 0 : fitsLeft ? -implicitWidth - 8 : (parent.width - implicitWidth) / 2
    y: !parent ? 0 : fitsLeft ? (parent.height - implicitHeight) / 2
                              : fitsBelow ? parent.height + 6 : -implicitHeight - 6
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
