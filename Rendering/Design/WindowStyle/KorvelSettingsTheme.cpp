/*
 * Holds the palette as plain functions, so painting code can use the same colours that the
 * singleton gives to QML.
 */
#include "Rendering/Design/WindowStyle/KorvelSettingsTheme.h"

namespace korvel::settings_theme {

namespace {
QColor white(double opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }
} // namespace

QColor accent() { return QColor(230, 183, 149); }
QColor border() { return white(0.1); }

QColor selectedSurface()
{
    QColor color = accent();
    // Only the copy's alpha changes, so the selected fill follows the accent's hue.
    color.setAlphaF(0.13f);
    return color;
}

QColor glassTint() { return QColor::fromRgbF(0.1f, 0.085f, 0.08f, 0.48f); }
QColor opaqueSurface() { return QColor::fromRgbF(0.075f, 0.065f, 0.062f); }
QColor opaqueSelectedSurface() { return QColor::fromRgbF(0.15f, 0.115f, 0.095f); }

} // namespace korvel::settings_theme

#include "moc_KorvelSettingsTheme.cpp"
