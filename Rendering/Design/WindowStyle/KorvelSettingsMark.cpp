/*
 * Fills the status icon's path in one colour, scaled to the item's current size on each paint. A
 * colour change schedules a repaint and then notifies; setting the same colour does neither.
 */
#include "Rendering/Design/WindowStyle/KorvelSettingsMark.h"

#include "Rendering/StatusIcon/KorvelStatusIcon.h"

#include <QPainter>

#include <algorithm>

namespace korvel {

KorvelSettingsMark::KorvelSettingsMark(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(22, 22);
}

void KorvelSettingsMark::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

QRectF KorvelSettingsMark::fittedRect(const QRectF& bounds)
{
    const QRectF outline = KorvelStatusIcon::outlineRect();
    // The smaller ratio keeps both sides within bounds: a 20 by 10 outline in 22 by 22 scales by
    // 1.1 to 22 by 11, leaving 5.5 above and below.
    const double scale = std::min(bounds.width() / outline.width(), bounds.height() / outline.height());
    QRectF fitted(0, 0, outline.width() * scale, outline.height() * scale);
    fitted.moveCenter(bounds.center());
    return fitted;
}

void KorvelSettingsMark::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(KorvelStatusIcon::path(fittedRect(QRectF(0, 0, width(), height()))), m_color);
}

} // namespace korvel

#include "moc_KorvelSettingsMark.cpp"
