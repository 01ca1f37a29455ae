import QtQuick
import Korvel.Rendering.Design.Glyphs
import Korvel.Rendering.Design.Tokens

// One place of the rolling counter. When the counter's value changes, the place's new
// character rolls in (upwards when the value grew, downwards when it shrank) while the old
// one rolls out, both tilted in perspective and clipped to the cell.
Item {
    id: root
    property string character
    property int value
    property real fontSize: 9
    property color color: "white"

    // Set, not bound: a changed character is shown only as it rolls in.
    property string displayed
    Component.onCompleted: displayed = character
    property string leaving: ""
    property int direction: 1
    // 0 at rest; runs from 1 to 0 while the new character arrives.
    property real roll: 0

    width: Glyphs.counterCellWidth(displayed, fontSize)
    height: Glyphs.counterCellHeight(fontSize)
    clip: true

    // The value the place last settled on; the direction compares against it.
    property int previousValue: value
    onValueChanged: Qt.callLater(settle)
    onCharacterChanged: Qt.callLater(settle)

    function settle() {
        if (value !== previousValue)
            direction = Glyphs.rollDirection(previousValue, value)
        previousValue = value
        if (character === displayed)
            return
        // A place that comes or goes with the text's length shows at once, as new places do.
        if (Tokens.reducesMotion || character.length === 0 || displayed.length === 0) {
            displayed = character
            return
        }
        leaving = displayed
        displayed = character
        rollAnimation.stop()
        roll = 1
        rollAnimation.start()
    }

    SpringAnimation {
        id: rollAnimation
        target: root; property: "roll"; to: 0
        spring: Tokens.digitRollSpring; damping: Tokens.digitRollDamping; epsilon: 0.002
        onFinished: root.leaving = ""
    }

    component Face: Text {
        width: root.width
        height: root.height
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: "monospace"
        font.pixelSize: root.fontSize
        font.weight: Font.Medium
        color: root.color
    }
    Face {
        text: root.displayed
        transform: Matrix4x4 { matrix: Glyphs.rollTransform(-root.direction * root.roll, root.fontSize, root.width) }
    }
    // The leaving character, made only while one rolls out.
    Loader {
        active: root.leaving.length > 0
        sourceComponent: Face {
            visible: root.roll > 0
            text: root.leaving
            transform: Matrix4x4 { matrix: Glyphs.rollTransform(root.direction * (1 - root.roll), root.fontSize, root.width) }
        }
    }
}
