#include "Rendering/Media/MediaSpectrumPainting.h"

#include "Rendering/Media/MediaSpectrumField.h"

#include <QPainter>

#include <cmath>

namespace korvel {

MediaSpectrumPainting::MediaSpectrumPainting(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

void MediaSpectrumPainting::setSpectrum(MediaSpectrumState* spectrum)
{
    if (m_spectrum == spectrum)
        return;
    if (m_spectrum)
        disconnect(m_spectrum, nullptr, this, nullptr);
    m_spectrum = spectrum;
    if (m_spectrum)
        connect(m_spectrum, &MediaSpectrumState::displayChanged, this, &MediaSpectrumPainting::takeDisplay);
    takeDisplay();
    emit spectrumChanged();
}

void MediaSpectrumPainting::takeDisplay()
{
    if (m_spectrum)
        m_display = m_spectrum->display();
    update();
}

void MediaSpectrumPainting::paint(QPainter* painter)
{
    if (!m_spectrum || width() <= 0 || height() <= 0)
        return;
    const QSize samples(std::max(1, int(std::ceil(width() / kCellSize))), std::max(1, int(std::ceil(height() / kCellSize))));
    if (m_field.size() != samples)
        m_field = QImage(samples, QImage::Format_ARGB32_Premultiplied);
    MediaSpectrumField::fill(m_display, float(width()), m_field);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), m_field);
}

} // namespace korvel

#include "moc_MediaSpectrumPainting.cpp"
