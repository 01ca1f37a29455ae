#pragma once
// The spectrum view's picture drawn without a shader, for the software scene graph: the
// field of `MediaSpectrumField` sampled every `kCellSize` points of the display `spectrum`
// gives, stretched over the item with smooth filtering. Repaints when that display changes
// or the item is resized; it keeps no clock of its own.

#include "Rendering/Media/MediaSpectrumState.h"

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class MediaSpectrumPainting : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvel::MediaSpectrumState* spectrum READ spectrum WRITE setSpectrum NOTIFY spectrumChanged)
public:
    // Points between two samples of the field.
    static constexpr qreal kCellSize = 3;

    explicit MediaSpectrumPainting(QQuickItem* parent = nullptr);

    MediaSpectrumState* spectrum() const { return m_spectrum; }
    void setSpectrum(MediaSpectrumState* spectrum);

    void paint(QPainter* painter) override;

signals:
    void spectrumChanged();

private:
    void takeDisplay();

    QPointer<MediaSpectrumState> m_spectrum;
    MediaSpectrumMotion::Display m_display;
    QImage m_field; // reused while the number of samples stays the same
};

} // namespace korvel
