/*
 * Paints an image so that it covers the whole item, cropped about its centre and clipped to
 * rounded corners. The setters store a value, emit its change signal and schedule a repaint;
 * paint() reads the stored values later and works out the crop afresh from the item's current
 * size.
 */
#include "Modules/Media/MediaArtworkImage.h"

#include <QPainter>
#include <QPainterPath>

namespace korvel {

MediaArtworkImage::MediaArtworkImage(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void MediaArtworkImage::setImage(const QImage& image)
{
    m_image = image;
    emit imageChanged();
    update();
}

void MediaArtworkImage::setRadius(double radius)
{
    if (m_radius == radius)
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void MediaArtworkImage::paint(QPainter* painter)
{
    // A null image has size 0×0, which would become a divisor below.
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF frame(0, 0, width(), height());
    // Aspect fill: the part of the image with the frame's proportions, centred.
    const QSizeF source = m_image.size();
    // The larger ratio covers both axes: a 200×100 image in a 50×50 frame gives max(0.25, 0.5) =
    // 0.5, so `shown` is 100×100 and the crop starts at (50, 0).
    const double scale = std::max(frame.width() / source.width(), frame.height() / source.height());
    const QSizeF shown(frame.width() / scale, frame.height() / scale);
    const QRectF crop(QPointF((source.width() - shown.width()) / 2, (source.height() - shown.height()) / 2), shown);
    QPainterPath clip;
    clip.addRoundedRect(frame, m_radius, m_radius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(clip);
    painter->drawImage(frame, m_image, crop);
}

} // namespace korvel

#include "moc_MediaArtworkImage.cpp"
