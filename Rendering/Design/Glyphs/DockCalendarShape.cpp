/*
 * Paints a calendar glyph as three layered strokes steered by two independent values. The setters
 * only store a value, request a repaint and notify; paint() rebuilds the paths from the current
 * state each time. The outline is computed once per paint and shared by track and progress, which
 * keeps the two aligned during the morph.
 */
#include "Rendering/Design/Glyphs/DockCalendarShape.h"

#include "Rendering/Design/Glyphs/DockCalendarPaths.h"

#include <QPainter>
#include <QPen>

namespace korvel {

namespace {
QPen strokePen(QColor color, double opacity, double width, Qt::PenCapStyle cap)
{
    // Scales the colour's own alpha: a half transparent colour at 0.9 is drawn at 0.45.
    color.setAlphaF(float(color.alphaF() * opacity));
    QPen pen(color, width, Qt::SolidLine, cap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}
} // namespace

DockCalendarShape::DockCalendarShape(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void DockCalendarShape::setMorph(double morph)
{
    if (m_morph == morph)
        return;
    m_morph = morph;
    update();
    emit morphChanged();
}

void DockCalendarShape::setProgress(double progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    update();
    emit progressChanged();
}

void DockCalendarShape::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

double DockCalendarShape::progressTrim(double progress, bool isPage)
{
    // paint() does not apply this rule; it trims to the stored progress whatever the morph.
    return isPage ? 1.0 : std::clamp(progress, 0.0, 1.0);
}

void DockCalendarShape::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF frame(0, 0, width(), height());
    const QPainterPath outline = dockCalendarOutline(frame, m_morph);
    painter->strokePath(outline, strokePen(m_color, trackOpacity, trackWidth, Qt::FlatCap));
    // `progress` follows the phase's trim, which the view animates from the progress to 1.
    const QPainterPath progressPath = trimmedPath(outline, 0, m_progress);
    painter->strokePath(progressPath, strokePen(m_color, strokeOpacity, progressWidth, Qt::RoundCap));
    // The details total 43.2 in length, so morph 0.5 draws 21.6: both binder rings (12) and 9.6 of
    // the 24 long header rule.
    const QPainterPath details = trimmedPath(dockCalendarDetails(frame), 0, m_morph);
    painter->strokePath(details, strokePen(m_color, strokeOpacity, detailsWidth, Qt::RoundCap));
}

} // namespace korvel

#include "moc_DockCalendarShape.cpp"
