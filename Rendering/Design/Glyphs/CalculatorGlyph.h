#pragma once
// The calculator module's glyph: its outline stroked in `color` in a size × size frame, and
// the status menu's 18 × 18 image of the same outline.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class CalculatorGlyph : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    // The menu image's side in points, and its stroke width.
    static constexpr double menuImageSize = 18;
    static constexpr double menuLineWidth = 1.1;

    explicit CalculatorGlyph(QQuickItem* parent = nullptr);

    double size() const { return m_size; }
    void setSize(double size);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The stroke width of a glyph of `size` points.
    static double lineWidth(double size) { return size * 0.0625; }

    void paint(QPainter* painter) override;

    // The menu image at `devicePixelRatio`, stroked in `textColor` (the menu's text colour).
    static QImage menuImage(qreal devicePixelRatio, const QColor& textColor);
    // The menu item's icon with crisp 1x and 2x pixmaps in `textColor`, built once per colour.
    static const QIcon& menuIcon(const QColor& textColor);
    // What assistive technology announces for the menu image.
    static QString menuImageDescription();

signals:
    void sizeChanged();
    void colorChanged();

private:
    double m_size = 24;
    QColor m_color = Qt::white;
};

} // namespace korvel
