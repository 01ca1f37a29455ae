#pragma once
// Geometry and motion rules of the rolling-digit counter. Each character keeps its place
// counted from the end of the text, so only places whose character changed roll.

#include <QMatrix4x4>
#include <QSizeF>
#include <QString>

namespace korvel::counter {

// Cell widths and the common height, as multiples of the font size.
inline constexpr double digitWidthFactor = 0.64;
inline constexpr double separatorWidthFactor = 0.42;
inline constexpr double heightFactor = 1.4;
// Tilt of a rolling digit at the edge of its cell, in degrees, and the perspective term.
inline constexpr double rollAngle = 65;
inline constexpr double rollPerspective = 0.35;

// The character at `place` counted from the end (0 is the last), or none past the start.
QString characterAtPlace(const QString& text, int place);
bool isSeparator(const QString& character);
double cellWidth(const QString& character, double fontSize);
double cellHeight(double fontSize);
// The counter's size: its cells side by side.
QSizeF size(const QString& text, double fontSize);
// +1 rolls upwards (the value grew or stayed), −1 downwards.
int rollDirection(int oldValue, int newValue);
// A digit at roll position `t` (0 resting, +1 leaving upwards, −1 arriving from below, for
// direction +1; mirrored for −1): tilted about the cell's horizontal centre line with
// perspective and shifted by one cell height per unit of `t`.
QMatrix4x4 rollTransform(double t, double fontSize, double cellWidth);

} // namespace korvel::counter
