#pragma once
// The header's product mark: the tray icon's outline, scaled to fit the item, in one colour.

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class KorvelSettingsMark : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit KorvelSettingsMark(QQuickItem* parent = nullptr);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // The outline's rectangle fitted into `bounds`, centred, keeping its proportions.
    static QRectF fittedRect(const QRectF& bounds);
    void paint(QPainter* painter) override;

signals:
    void colorChanged();

private:
    QColor m_color = Qt::white;
};

} // namespace korvel
