import QtQuick
import Korvel.Rendering.Design.WindowStyle
import Korvel.Rendering.Design.Surfaces

// The full-window background of every settings-styled window: the design system's glass
// backdrop with the settings accent.
KorvelGlassBackdrop {
    accent: KorvelSettingsTheme.accent
}
