import QtQuick
import Korvel.Rendering.Design.WindowStyle

// A NumberAnimation that moves like one of the settings springs: "selection" (pages, plates,
// content), "reorder" (lists) or "control" (switches, highlights, presses). Put it in a
// Behavior that is disabled while motion is reduced.
NumberAnimation {
    property string spring: "control"
    duration: spring === "selection" ? KorvelSettingsMotion.selectionMilliseconds
            : spring === "reorder" ? KorvelSettingsMotion.reorderMilliseconds
            : KorvelSettingsMotion.controlMilliseconds
    easing: spring === "selection" ? KorvelSettingsMotion.selection
          : spring === "reorder" ? KorvelSettingsMotion.reorder
          : KorvelSettingsMotion.control
}
