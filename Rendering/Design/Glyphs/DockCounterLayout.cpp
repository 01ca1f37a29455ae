/*
 * Stateless geometry for the rolling counter, in which every measure scales with the font size.
 * The character decides the cell's width, the widths add up to the counter's size, and the shared
 * cell height sets how far a roll travels.
 */
#include "Rendering/Design/Glyphs/DockCounterLayout.h"

namespace korvel::counter {

QString characterAtPlace(const QString& text, int place)
{
    // In "12:34" place 2 gives index 5 - 1 - 2 = 2, the colon.
    const qsizetype index = text.size() - 1 - place;
    return place >= 0 && index >= 0 ? text.mid(index, 1) : QString();
}

bool isSeparator(const QString& character) { return character == QLatin1String(":"); }

double cellWidth(const QString& character, double fontSize)
{
    return (isSeparator(character) ? separatorWidthFactor : digitWidthFactor) * fontSize;
}

double cellHeight(double fontSize) { return heightFactor * fontSize; }

QSizeF size(const QString& text, double fontSize)
{
    double width = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        width += cellWidth(text.mid(i, 1), fontSize);
    // "1:23" at font size 10 measures 3 × 6.4 + 4.2 = 23.4 by 14.
    return {width, text.isEmpty() ? 0 : cellHeight(fontSize)};
}

int rollDirection(int oldValue, int newValue) { return newValue < oldValue ? -1 : 1; }

QMatrix4x4 rollTransform(double t, double fontSize, double cellWidth)
{
    const double height = cellHeight(fontSize);
    // Perspective as a fraction of the cell's height: a point at depth z is scaled by
    // 1 / (1 − z × perspective / height), centred on the cell.
    QMatrix4x4 projection;
    projection(3, 2) = -rollPerspective / height;

    QMatrix4x4 transform;
    // Each call multiplies on the right, so a point meets them in reverse: centred on the origin,
    // tilted, projected, moved back, then shifted. The projection has to sit between the two
    // centring moves.
    transform.translate(0, -t * height);
    transform.translate(cellWidth / 2, height / 2);
    transform *= projection;
    transform.rotate(rollAngle * t, 1, 0, 0);
    transform.translate(-cellWidth / 2, -height / 2);
    return transform;
}

} // namespace korvel::counter
