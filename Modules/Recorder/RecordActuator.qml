import QtQuick
import QtQuick.Templates as T
import Korvel.Rendering.Design

// The record button: a glass circle in the accent with a white dot that becomes a stop
// square while recording. Pressed, it sits 2 pt lower and brighter. Tab reaches it; Space or
// Return presses it.
T.AbstractButton {
    id: control
    property bool isRecording: false
    readonly property color accent: Korvlet.accent
    implicitWidth: 88
    implicitHeight: 88
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    padding: 0
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    FocusRing { radius: width / 2; inset: 4 }

    contentItem: Item {
        transform: Translate { y: control.down ? 2 : 0; Behavior on y { NumberAnimation { duration: Tokens.reducesMotion ? 100 : 180; easing.type: Tokens.reducesMotion ? Easing.Linear : Easing.OutBack } } }
        Item {
            id: face
            width: 76; height: 76
            anchors.centerIn: parent
            opacity: control.enabled ? 1 : Tokens.disabledControlOpacity
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Tokens.withOpacity(control.accent, control.hovered ? Tokens.recordDiscHoverAlpha : Tokens.recordDiscAlpha)
                Behavior on color { ColorAnimation { duration: Tokens.reducesMotion ? 100 : 220 } }
            }
            // The glass: the accent at 0.42 over a faint white sheen.
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                gradient: Gradient {
                    GradientStop { position: 0; color: Tokens.withOpacity(control.accent, Tokens.recordGlassTopAlpha) }
                    GradientStop { position: 1; color: Tokens.withOpacity(control.accent, Tokens.recordGlassBottomAlpha) }
                }
                opacity: Tokens.reducesTransparency ? 0 : 1
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.width: 0.65
                border.color: Tokens.recordRing
            }
            Rectangle {
                anchors.centerIn: parent
                width: 24; height: 24
                radius: control.isRecording ? 5 : 12
                color: control.down ? Tokens.recordFacePressed : Tokens.recordFace
                Behavior on radius {
                    NumberAnimation { duration: Tokens.reducesMotion ? 100 : 260; easing.type: Tokens.reducesMotion ? Easing.Linear : Easing.OutBack }
                }
            }
        }
    }
}
