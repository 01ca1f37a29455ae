import QtQuick
import Korvel.Rendering.Design.Controls
import Korvel.Rendering.Design.Gestures
import Korvel.Rendering.Design.Tokens
import QtQuick.Templates as T

// A list row that a two-finger horizontal swipe slides aside to reveal a red "Delete"
// action at its trailing edge. One row in the application is open at a time; Escape or a
// click outside the action closes it. `deleted` asks the owner to delete the item.
Item {
    id: root
    // The item the row shows; a new item closes the row.
    property var itemId
    // False leaves the row without the swipe; its content still takes clicks.
    property bool swipeEnabled: true
    // The row's control whose keyboard focus the row shows with a ring inside its own bounds,
    // which the row clips to; the control draws no ring of its own.
    property Item focusControl: null
    default property alias content: contentHolder.data
    signal deleted()

    implicitWidth: contentHolder.childrenRect.width
    implicitHeight: contentHolder.childrenRect.height
    clip: true

    // Width of the revealed action: 0 closed, 88 open, more while over-dragged.
    property real reveal: 0

    // Follows the fingers at once while dragging; settles with the shared animation.
    function apply(value, ended) {
        settleSpring.stop()
        settleLinear.stop()
        if (!ended) {
            reveal = value
            return
        }
        const animation = Tokens.reducesMotion ? settleLinear : settleSpring
        animation.to = value
        animation.start()
    }
    SpringAnimation {
        id: settleSpring
        target: root; property: "reveal"
        spring: Tokens.settleSpring; damping: Tokens.settleDamping; epsilon: 0.05
    }
    NumberAnimation {
        id: settleLinear
        target: root; property: "reveal"
        duration: Tokens.reducedSettleMilliseconds
    }

    function remove() {
        gesture.release()
        apply(0, true)
        root.deleted()
    }
    onItemIdChanged: gesture.close()

    SwipeDeleteGesture {
        id: gesture
        anchors.fill: parent
        enabled: root.swipeEnabled
        reveal: root.reveal
        onRevealRequested: (value, ended) => root.apply(value, ended)
    }

    Item {
        id: contentHolder
        width: root.width
        height: root.height
        x: -gesture.contentOffset(root.reveal)
        clip: true
    }

    // Beside the content, not in it: the content's size leaves the ring out.
    Item {
        x: contentHolder.x
        width: root.width
        height: root.height
        FocusRing {
            radius: 9
            inset: 0
            shown: root.focusControl !== null && root.focusControl.activeFocus
        }
    }

    Item {
        anchors.right: parent.right
        width: Math.max(root.reveal, 0)
        height: root.height
        clip: true
        visible: root.reveal > 0

        T.AbstractButton {
            id: action
            anchors.right: parent.right
            width: Math.max(root.reveal, gesture.actionWidth)
            height: parent.height
            enabled: gesture.actionTakesClicks(root.reveal)
            focusPolicy: Qt.NoFocus
            Accessible.ignored: root.reveal === 0
            onClicked: root.remove()
            background: Rectangle { color: Qt.rgba(0.48, 0.16, 0.14, 1) }
            contentItem: Text {
                text: qsTr("Delete")
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Qt.rgba(1, 0.86, 0.83, 1)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    Accessible.role: Accessible.ListItem
    Component.onDestruction: gesture.release()
}
