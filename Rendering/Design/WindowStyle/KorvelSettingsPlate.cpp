/*
 * Paints a plate in three layers, each over the last: a shadow built from translucent rings, an
 * opaque fill and a thin gradient outline. The setters all go through one helper that repaints and
 * notifies only when a value differs.
 */
#include "Rendering/Design/WindowStyle/KorvelSettingsPlate.h"

#include "Rendering/Design/WindowStyle/KorvelSettingsTheme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

QPainterPath roundedPath(const QRectF& rect, double radius)
{
    QPainterPath path;
    // Corners stop at half the shorter side: radius 30 on a 100 by 40 rectangle becomes 20, a
    // capsule. A negative radius becomes 0.
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, r, r);
    return path;
}
} // namespace

KorvelSettingsPlate::KorvelSettingsPlate(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // A disabled item receives no mouse events, so they reach what lies beneath.
    setEnabled(false);
}

void KorvelSettingsPlate::change(auto& field, auto value)
{
    if (field == value)
        return;
    field = value;
    update();
    emit appearanceChanged();
}

void KorvelSettingsPlate::setRadius(double radius) { change(m_radius, radius); }
void KorvelSettingsPlate::setInset(double inset) { change(m_inset, inset); }
void KorvelSettingsPlate::setSelected(bool selected) { change(m_selected, selected); }
void KorvelSettingsPlate::setReducesTransparency(bool reduces) { change(m_reducesTransparency, reduces); }

void KorvelSettingsPlate::paint(QPainter* painter)
{
    const QRectF shape = QRectF(0, 0, width(), height()).adjusted(m_inset, m_inset, -m_inset, -m_inset);
    // The inset comes off both sides, so at the default of 17 an item 34 points wide has nothing
    // to draw.
    if (shape.width() <= 0 || shape.height() <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);

    // The shadow: rings of falling opacity around the dropped shape, stacking to roughly a
    // Gaussian of the shadow's radius.
    const QRectF dropped = shape.translated(0, shadowDrop);
    const int rings = int(shadowRadius);
    const double total = shadowOpacity(m_reducesTransparency);
    painter->setPen(Qt::NoPen);
    // With 12 rings the spread runs from 6 down to -6 and the weight rises from about 0.02 to 1.
    // Larger rings come first and smaller ones stack on them, so the shadow is darkest in the
    // middle.
    for (int ring = rings; ring >= 0; --ring) {
        const double spread = ring - rings * 0.5;
        const double weight = std::exp(-double(ring * ring) / (rings * rings / 4.0));
        painter->setBrush(withAlpha(Qt::black, total * weight / (rings * 0.35)));
        painter->drawPath(roundedPath(dropped.adjusted(-spread, -spread, spread, spread), m_radius + spread));
    }

    const QPainterPath path = roundedPath(shape, m_radius);
    // Source replaces the shadow under the plate instead of blending with it. The mode must go
    // back to SourceOver before the outline, whose translucent colours would otherwise overwrite
    // the fill.
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->fillPath(path, m_selected ? settings_theme::opaqueSelectedSurface() : settings_theme::opaqueSurface());
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);

    QLinearGradient outline(shape.topLeft(), shape.bottomRight());
    outline.setColorAt(0, withAlpha(Qt::white, 0.2));
    outline.setColorAt(0.5, withAlpha(Qt::white, 0.055));
    outline.setColorAt(1, m_selected ? withAlpha(settings_theme::accent(), 0.24) : withAlpha(Qt::white, 0.08));
    painter->setPen(QPen(QBrush(outline), 0.75));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
}

} // namespace korvel

#include "moc_KorvelSettingsPlate.cpp"
