#pragma once
// Paints the rail's surfaces: the glass backdrop (base, three-stop gradient, radial glow of
// the accent), the black style, and the opaque fill that replaces both when transparency
// is reduced or the window cannot be translucent. Never takes clicks.

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class GlassFill : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Style surfaceStyle READ surfaceStyle WRITE setSurfaceStyle NOTIFY appearanceChanged)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY appearanceChanged)
    Q_PROPERTY(bool reducesTransparency READ reducesTransparency WRITE setReducesTransparency NOTIFY appearanceChanged)
    // The outline to fill, in item coordinates; empty fills the whole item.
    Q_PROPERTY(QPainterPath outline READ outline WRITE setOutline NOTIFY appearanceChanged)
    Q_PROPERTY(bool isOpaque READ isOpaqueFill NOTIFY appearanceChanged)
public:
    // `Glass` and `Black` are the rail's two surface styles; `Backdrop` is the glass
    // backdrop alone, as other windows lay it under their content.
    enum class Style { Glass, Black, Backdrop };
    Q_ENUM(Style)

    // The glow reaches this far from the top-leading corner, in points.
    static constexpr double glowRadius = 430;

    explicit GlassFill(QQuickItem* parent = nullptr);

    Style surfaceStyle() const { return m_style; }
    void setSurfaceStyle(Style style);
    QColor accent() const { return m_accent; }
    void setAccent(const QColor& accent);
    bool reducesTransparency() const { return m_reducesTransparency; }
    void setReducesTransparency(bool reduces);
    QPainterPath outline() const { return m_outline; }
    void setOutline(const QPainterPath& outline);
    // True when the opaque fills are drawn: transparency reduced, or no alpha in the window.
    bool isOpaqueFill() const;

    // The colours, as the tests read them.
    // Stands in for the desktop's dark translucent material under the backdrop's gradient,
    // so light desktops behind the glass leave the rail's text readable.
    static QColor materialFill();
    static QColor opaqueSurfaceFill();
    static QColor opaqueBackdropFill();
    static QColor blackFill();
    static double glowOpacity(bool reducesTransparency);
    static QColor defaultGlassAccent();

    void paint(QPainter* painter) override;

signals:
    void appearanceChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void paintBackdrop(QPainter* painter, const QRectF& rect, bool opaque) const;

    Style m_style = Style::Glass;
    QColor m_accent = defaultGlassAccent();
    bool m_reducesTransparency = false;
    QPainterPath m_outline;
};

} // namespace korvel
