#pragma once
// Where Korvel's tooltip card goes (`ToolTipPlacement.position(…)` in QML): beside its item,
// on the first side, of left, above, below and right, where the card fits in the window and
// covers no text shown there; failing that, on the side that fits and covers the least text.

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace korvel {

// The card's top-left corner in `item`'s coordinates, for a card of `size` kept `margin`
// inside the window.
QPointF toolTipPosition(const QQuickItem& item, QSizeF size, double margin);

class ToolTipPlacement : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The card's position in `item`'s coordinates; (0, 0) without an item in a window.
    Q_INVOKABLE QPointF position(QQuickItem* item, double width, double height, double margin) const;
};

} // namespace korvel
