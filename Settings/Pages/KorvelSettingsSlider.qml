import QtQuick
import QtQuick.Templates as T
import Korvel.Rendering.Design

// The settings slider in the small control size: a thin track filled in the accent up to a
// round knob. With a `stepSize` it snaps to the steps; every move emits moved() with the new
// value, so a drag writes each step it reaches. `accessibleLabel` is its spoken name.
T.Slider {
    id: slider
    property string accessibleLabel
    implicitWidth: 170
    implicitHeight: 20
    padding: 0
    leftPadding: 7
    rightPadding: 7
    snapMode: stepSize > 0 ? T.Slider.SnapAlways : T.Slider.NoSnap
    Accessible.name: accessibleLabel
    opacity: enabled ? 1 : KorvelSettingsTheme.disabledOpacity

    background: Item {
        Rectangle {
            x: slider.leftPadding
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: slider.availableWidth
            height: 4
            radius: 2
            color: Tokens.sliderTrack
            Rectangle {
                width: slider.visualPosition * parent.width
                height: parent.height
                radius: parent.radius
                color: Tokens.withOpacity(KorvelSettingsTheme.accent, Tokens.settingsValueAlpha)
            }
        }
    }
    handle: Rectangle {
        objectName: "sliderKnob"
        x: slider.leftPadding + slider.visualPosition * slider.availableWidth - width / 2
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: 14
        height: 14
        radius: 7
        color: slider.pressed ? Tokens.sliderKnobPressed : Tokens.sliderKnob
        border.width: 0.5
        border.color: Tokens.knobBorder
        FocusRing {
            shown: slider.activeFocus
            radius: width / 2
        }
    }
}
