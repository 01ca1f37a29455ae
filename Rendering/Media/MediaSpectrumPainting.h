#pragma once
// The spectrum view's picture drawn without a shader, for the software scene graph: the
// field of `MediaSpectrumField` sampled every `kCellSize` points of the display `spectrum`
// gives, as a small image the scene graph stretches over the item with smooth filtering.
// Only the rows the field reaches are drawn, so a frame repaints the field's own rectangle
// and not the view above it. Repaints when that display changes or the item is resized; it
// keeps no clock of its own.

#include "Rendering/Media/MediaSpectrumState.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class MediaSpectrumPainting : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvel::MediaSpectrumState* spectrum READ spectrum WRITE setSpectrum NOTIFY spectrumChanged)
public:
    // Points between two samples of the field.
    static constexpr qreal kCellSize = 3;

    explicit MediaSpectrumPainting(QQuickItem* parent = nullptr);

    MediaSpectrumState* spectrum() const { return m_spectrum; }
    void setSpectrum(MediaSpectrumState* spectrum);

    // The part of the item the field's picture covers for the display last taken: the full
    // width, from the highest row the field reaches down to the bottom. Empty without a
    // spectrum or a size.
    QRectF fieldRect() const;

signals:
    void spectrumChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    struct Samples {
        int columns = 0;
        int rows = 0;
        int shownRows = 0; // from the bottom
    };
    Samples samples() const;
    QRectF fieldRect(const Samples& s) const;
    void takeDisplay();

    QPointer<MediaSpectrumState> m_spectrum;
    MediaSpectrumMotion::Display m_display;
};

} // namespace korvel
