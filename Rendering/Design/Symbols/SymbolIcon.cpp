/*
 * Draws a named symbol by rendering its SVG to an off-screen image, tinting that image and placing
 * it in the middle of the item. The setters only store values and schedule a repaint; `paint`
 * looks up the path and fetches the parsed SVG from a per-thread cache.
 */
#include "Rendering/Design/Symbols/SymbolIcon.h"

#include "Rendering/Design/Symbols/DockSymbols.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace korvel {

namespace {
// Each symbol's SVG is parsed once per painting thread (each window's render thread paints).
QSvgRenderer& rendererFor(const QString& path)
{
    thread_local QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    // Indexing inserts an empty pointer for a new path, which the next step fills.
    std::shared_ptr<QSvgRenderer>& renderer = renderers[path];
    if (!renderer)
        renderer = std::make_shared<QSvgRenderer>(path);
    return *renderer;
}
} // namespace

SymbolIcon::SymbolIcon(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(m_pointSize, m_pointSize);
}

void SymbolIcon::setName(const QString& name)
{
    if (m_name == name)
        return;
    m_name = name;
    update();
    emit nameChanged();
}

void SymbolIcon::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void SymbolIcon::setPointSize(double size)
{
    if (m_pointSize == size)
        return;
    m_pointSize = size;
    setImplicitSize(size, size);
    update();
    emit pointSizeChanged();
}

void SymbolIcon::paint(QPainter* painter)
{
    const QString path = symbolResourcePath(m_name);
    if (path.isEmpty() || m_pointSize <= 0)
        return;
    QSvgRenderer& renderer = rendererFor(path);
    const double scale = painter->device()->devicePixelRatioF();
    // Rounded up to whole device pixels: 15 points at a scale of 1.25 are 18.75 pixels, so the
    // image is 19 wide.
    const int side = int(std::ceil(m_pointSize * scale));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // This painter lives in its own block so that it has finished with the image before the
        // image is drawn.
        QPainter imagePainter(&image);
        imagePainter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&imagePainter, QRectF(0, 0, side, side));
        // SourceIn keeps the alpha already drawn and replaces the colour, so the SVG's own colours
        // do not show.
        imagePainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        imagePainter.fillRect(image.rect(), m_color);
    }
    image.setDevicePixelRatio(scale);
    // In an item 40 wide, a 24-point symbol starts at x = 8.
    const QPointF origin((width() - m_pointSize) / 2, (height() - m_pointSize) / 2);
    painter->drawImage(QRectF(origin, QSizeF(m_pointSize, m_pointSize)), image);
}

} // namespace korvel

#include "moc_SymbolIcon.cpp"
