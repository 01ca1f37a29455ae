import QtQuick
import Korvel.Rendering.Design
import ".."

GallerySheet {
    title: "Keyboard focus ring on each surface"

    // A control with the focus ring shown as the keyboard focus shows it.
    component Ringed: Item {
        id: ringed
        default property alias control: holder.data
        property real radius: 8
        property real inset: -(Tokens.focusRingWidth + 2 * Tokens.focusRingOutlineWidth)
        width: holder.childrenRect.width
        height: holder.childrenRect.height
        Item { id: holder; anchors.fill: parent }
        FocusRing { shown: true; radius: ringed.radius; inset: ringed.inset }
    }

    component Specimens: Row {
        spacing: 18
        Ringed { radius: 10; inset: -2; KorvelSettingsSwitch { checked: true } }
        Ringed { radius: 10; inset: -2; KorvelSettingsSwitch { checked: false } }
        Ringed {
            radius: 19
            KorvelSettingsPressStyle {
                background: Rectangle { radius: height / 2; color: KorvelSettingsTheme.accent }
                contentItem: Text {
                    leftPadding: 18; rightPadding: 18; topPadding: 10; bottomPadding: 10
                    text: "Continue"
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: Tokens.contrastingText(KorvelSettingsTheme.accent)
                }
            }
        }
        Ringed {
            radius: 8
            KorvelSettingsPressStyle {
                contentItem: Text {
                    leftPadding: 10; rightPadding: 10; topPadding: 6; bottomPadding: 6
                    text: "Check for Updates…"
                    font.pixelSize: 12
                    color: KorvelSettingsTheme.accent
                }
            }
        }
    }

    Repeater {
        model: [
            { label: "settings window, glass plate", reduced: false },
            { label: "settings window, opaque plate (reduced transparency)", reduced: true }
        ]
        Column {
            required property var modelData
            spacing: 4
            KorvelSettingsBackdrop {
                width: 520; height: 92
                reducesTransparency: parent.modelData.reduced
                KorvelSettingsPlate {
                    x: 16; y: 16
                    width: 488; height: 60
                    radius: 12
                    reducesTransparency: parent.reducesTransparency
                }
                Specimens { x: 32; y: 28 }
            }
            GalleryLabel { text: parent.modelData.label }
        }
    }
    Column {
        spacing: 4
        Rectangle {
            width: 520; height: 72
            radius: 14
            color: Tokens.welcomeSurface
            Specimens { x: 24; y: 18 }
        }
        GalleryLabel { text: "welcome guide card over the desktop" }
    }
    Column {
        spacing: 4
        LiquidGlassSurface {
            width: 520; height: 72
            isGlass: true
            reducesTransparency: false
            Specimens { x: 24; y: 18 }
        }
        GalleryLabel { text: "glass rail panel over the desktop" }
    }
}
