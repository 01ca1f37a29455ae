#pragma once
// The now-playing artwork (`MediaArtworkImage` in QML): the image filling the item with its
// aspect kept, cropped, clipped to a rounded rectangle.

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class MediaArtworkImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage RESET resetImage NOTIFY imageChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
public:
    explicit MediaArtworkImage(QQuickItem* parent = nullptr);

    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);
    // No image; what `undefined` sets.
    void resetImage() { setImage(QImage()); }
    double radius() const { return m_radius; }
    void setRadius(double radius);

    void paint(QPainter* painter) override;

signals:
    void imageChanged();
    void radiusChanged();

private:
    QImage m_image;
    double m_radius = 0;
};

} // namespace korvel
