/*
 * Holds the name, colour and size that `paint` reads, each with its own change signal for QML.
 */
#pragma once
// A symbol of the icon table drawn in one colour at `pointSize`, centred in the item.

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class SymbolIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(double pointSize READ pointSize WRITE setPointSize NOTIFY pointSizeChanged)
public:
    explicit SymbolIcon(QQuickItem* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    double pointSize() const { return m_pointSize; }
    // Also sets the implicit size, so an item without an explicit size follows the symbol. An
    // explicit width or height moves the symbol's centre but does not scale it.
    void setPointSize(double size);

    void paint(QPainter* painter) override;

signals:
    void nameChanged();
    void colorChanged();
    void pointSizeChanged();

private:
    // Empty until set, and nothing is drawn for a name the table does not know.
    QString m_name;
    QColor m_color = Qt::white;
    double m_pointSize = 24;
};

} // namespace korvel
