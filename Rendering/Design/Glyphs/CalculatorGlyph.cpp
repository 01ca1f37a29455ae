/*
 * Strokes the calculator outline in two settings: as a Quick item that repaints when its size or
 * colour changes, and as off-screen images for a menu. Both take their shape from
 * calculatorOutline() and their pen from roundPen(), so a change there shows in both. menuIcon()
 * keeps what menuImage() renders.
 */
#include "Rendering/Design/Glyphs/CalculatorGlyph.h"

#include "Rendering/Design/Glyphs/CalculatorOutline.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QPen>
#include <QPixmap>

namespace korvel {

namespace {
QPen roundPen(const QColor& color, double width)
{
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    return pen;
}
} // namespace

CalculatorGlyph::CalculatorGlyph(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(m_size, m_size);
}

void CalculatorGlyph::setSize(double size)
{
    // An unchanged value returns before the signal, so bindings that feed back into this property
    // settle.
    if (m_size == size)
        return;
    m_size = size;
    setImplicitSize(size, size);
    update();
    emit sizeChanged();
}

void CalculatorGlyph::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void CalculatorGlyph::paint(QPainter* painter)
{
    if (m_size <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    // The item may be laid out larger than its implicit size, so the frame is centred: a 24 point
    // glyph in a 40 point wide item starts at x = 8.
    const QRectF frame((width() - m_size) / 2, (height() - m_size) / 2, m_size, m_size);
    painter->strokePath(calculatorOutline(frame), roundPen(m_color, lineWidth(m_size)));
}

QImage CalculatorGlyph::menuImage(qreal devicePixelRatio, const QColor& textColor)
{
    const int pixels = int(std::lround(menuImageSize * devicePixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so drawing stays in 18 × 18 points while a ratio of 2 gives 36
    // × 36 pixels.
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(0, 0, menuImageSize, menuImageSize);
    painter.strokePath(calculatorOutline(bounds.adjusted(1, 1, -1, -1)), roundPen(textColor, menuLineWidth));
    return image;
}

const QIcon& CalculatorGlyph::menuIcon(const QColor& textColor)
{
    static QHash<QRgb, QIcon> icons; // main thread only, like every menu
    // A colour not seen before gets a null icon inserted here, which the next test detects and
    // fills.
    QIcon& icon = icons[textColor.rgba()];
    if (icon.isNull()) {
        for (qreal ratio : {1.0, 2.0})
            icon.addPixmap(QPixmap::fromImage(menuImage(ratio, textColor)));
    }
    return icon;
}

QString CalculatorGlyph::menuImageDescription()
{
    return QCoreApplication::translate("CalculatorGlyph", "Calculator");
}

} // namespace korvel

#include "moc_CalculatorGlyph.cpp"
