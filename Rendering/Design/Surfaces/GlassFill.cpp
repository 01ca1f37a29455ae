/*
 * Paints a surface in one of three styles, either translucent or opaque, inside an outline or over
 * the whole item. The setters store a value, schedule a repaint and then emit the one signal
 * shared by all the properties, which also covers `isOpaque`. `paint` asks `isOpaqueFill` afresh
 * each time, then fills a flat colour or clips to the shape and lets `paintBackdrop` lay down its
 * layers.
 */
#include "Rendering/Design/Surfaces/GlassFill.h"

#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>

namespace korvel {

GlassFill::GlassFill(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

void GlassFill::setSurfaceStyle(Style style)
{
    // An unchanged value stops here, so it costs no repaint and wakes no binding. The other
    // setters do the same.
    if (m_style == style)
        return;
    m_style = style;
    update();
    emit appearanceChanged();
}

void GlassFill::setAccent(const QColor& accent)
{
    if (m_accent == accent)
        return;
    m_accent = accent;
    update();
    emit appearanceChanged();
}

void GlassFill::setReducesTransparency(bool reduces)
{
    if (m_reducesTransparency == reduces)
        return;
    m_reducesTransparency = reduces;
    update();
    emit appearanceChanged();
}

void GlassFill::setOutline(const QPainterPath& outline)
{
    if (m_outline == outline)
        return;
    m_outline = outline;
    update();
    emit appearanceChanged();
}

bool GlassFill::isOpaqueFill() const
{
    // Without an alpha channel (no compositor) translucency would show black, not the desktop.
    const bool windowHasAlpha = window() && window()->format().hasAlpha();
    // An item that is not in a window yet counts as opaque, since there is no alpha channel to
    // rely on.
    return m_reducesTransparency || !windowHasAlpha;
}

QColor GlassFill::materialFill() { return QColor::fromRgbF(0.11f, 0.105f, 0.1f, 0.72f); }
QColor GlassFill::opaqueSurfaceFill() { return QColor::fromRgbF(0.025f, 0.025f, 0.025f); }
QColor GlassFill::opaqueBackdropFill() { return QColor::fromRgbF(0.035f, 0.03f, 0.029f); }
QColor GlassFill::blackFill() { return QColor::fromRgbF(0, 0, 0); }
double GlassFill::glowOpacity(bool reducesTransparency) { return reducesTransparency ? 0.055 : 0.085; }
QColor GlassFill::defaultGlassAccent() { return QColor::fromRgbF(230 / 255.f, 183 / 255.f, 149 / 255.f); }

void GlassFill::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    // Moving to another window, or out of one, can change the result of `isOpaqueFill`. Without
    // this signal, bindings on `isOpaque` would keep the answer for the previous window.
    if (change == ItemSceneChange) {
        update();
        emit appearanceChanged();
    }
}

void GlassFill::paintBackdrop(QPainter* painter, const QRectF& rect, bool opaque) const
{
    if (opaque) {
        painter->fillRect(rect, opaqueBackdropFill());
    } else {
        painter->fillRect(rect, materialFill());
        QLinearGradient base(rect.topLeft(), rect.bottomRight());
        base.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.5f));
        base.setColorAt(0.5, QColor::fromRgbF(0.1f, 0.072f, 0.058f, 0.36f));
        base.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.62f));
        painter->fillRect(rect, base);
    }
    // The glow is centred on the rectangle's top-left corner and fades to zero alpha at
    // `glowRadius`, so it adds nothing beyond that distance. It is drawn over the opaque fill too,
    // only fainter: 0.055 instead of 0.085.
    QRadialGradient glow(rect.topLeft(), glowRadius);
    QColor inner = m_accent;
    inner.setAlphaF(float(glowOpacity(opaque)));
    QColor outer = m_accent;
    outer.setAlphaF(0);
    glow.setColorAt(0, inner);
    glow.setColorAt(1, outer);
    painter->fillRect(rect, glow);
}

void GlassFill::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF rect(0, 0, width(), height());
    QPainterPath shape = m_outline;
    if (shape.isEmpty())
        shape.addRect(rect);
    // With the winding rule, overlapping parts of an outline that run in the same direction merge.
    // The default odd-even rule would leave a hole where they overlap.
    shape.setFillRule(Qt::WindingFill);
    const bool opaque = isOpaqueFill();

    // Tested before the opaque case because a backdrop has its own opaque colour and keeps its
    // glow.
    if (m_style == Style::Backdrop) {
        painter->setClipPath(shape);
        paintBackdrop(painter, rect, opaque);
        return;
    }
    // Tested before `Black`, so both rail styles end in the same opaque fill without a glow.
    if (opaque) {
        painter->fillPath(shape, opaqueSurfaceFill());
        return;
    }
    if (m_style == Style::Black) {
        painter->fillPath(shape, blackFill());
        return;
    }
    painter->setClipPath(shape);
    // The gradient and glow follow the outline's bounding box, so they start at the shape's corner
    // even when the shape covers only part of the item.
    paintBackdrop(painter, shape.boundingRect(), false);
}

} // namespace korvel

#include "moc_GlassFill.cpp"
