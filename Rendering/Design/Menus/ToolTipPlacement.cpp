#include "Rendering/Design/Menus/ToolTipPlacement.h"

#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>

#include <algorithm>
#include <array>

namespace korvel {

namespace {

constexpr double kSideGap = 8; // between the card and its item, left or right of it
constexpr double kEndGap = 6;  // above or below it

bool showsText(const QQuickItem& item)
{
    return item.inherits("QQuickText") || item.inherits("QQuickTextInput") || item.inherits("QQuickTextEdit");
}

// The scene rectangles of the text drawn in `item`'s tree, each cut to the clips around it.
// Popups (the overlay) and `described`'s own tree are left out.
void collectTexts(const QQuickItem& item, QRectF clip, const QQuickItem& described, QList<QRectF>& texts)
{
    if (&item == &described || !item.isVisible() || item.opacity() <= 0 || item.inherits("QQuickOverlay"))
        return;
    if (item.clip())
        clip &= item.mapRectToScene(item.clipRect());
    if (clip.isEmpty())
        return;
    if (showsText(item)) {
        // A text item's bounding rectangle is where its laid-out text is drawn.
        const QRectF shown = item.mapRectToScene(item.boundingRect()) & clip;
        if (!shown.isEmpty())
            texts.append(shown);
    }
    const QList<QQuickItem*> children = item.childItems();
    for (const QQuickItem* child : children)
        collectTexts(*child, clip, described, texts);
}

double coveredArea(const QRectF& card, const QList<QRectF>& texts)
{
    double area = 0;
    for (const QRectF& text : texts) {
        const QRectF covered = card & text;
        area += covered.width() * covered.height();
    }
    return area;
}

// Moves `card` into `area` along one axis, the other one left as it is.
QRectF clampedHorizontally(QRectF card, const QRectF& area)
{
    card.moveLeft(std::max(area.left(), std::min(card.left(), area.right() - card.width())));
    return card;
}

QRectF clampedVertically(QRectF card, const QRectF& area)
{
    card.moveTop(std::max(area.top(), std::min(card.top(), area.bottom() - card.height())));
    return card;
}

} // namespace

QPointF toolTipPosition(const QQuickItem& item, QSizeF size, double margin)
{
    const QQuickWindow* window = item.window();
    if (!window)
        return {};
    const QRectF area = QRectF(0, 0, window->width(), window->height()).adjusted(margin, margin, -margin, -margin);
    const QRectF described = item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
    const QPointF centre = described.center();

    struct Side {
        QRectF card;
        bool fits;
    };
    // Left and right keep the card level with the item, above and below centre it; each
    // slides along the item's edge to stay in the window, and fits when it then does.
    const auto beside = [&](double left) {
        const QRectF card = clampedVertically(QRectF(QPointF(left, centre.y() - size.height() / 2), size), area);
        return Side{card, area.contains(card)};
    };
    const auto level = [&](double top) {
        const QRectF card = clampedHorizontally(QRectF(QPointF(centre.x() - size.width() / 2, top), size), area);
        return Side{card, area.contains(card)};
    };
    const std::array sides{beside(described.left() - kSideGap - size.width()),
                           level(described.top() - kEndGap - size.height()), level(described.bottom() + kEndGap),
                           beside(described.right() + kSideGap)};

    QList<QRectF> texts;
    collectTexts(*window->contentItem(), area.adjusted(-margin, -margin, margin, margin), item, texts);
    const Side* best = nullptr;
    double bestCovered = 0;
    for (const Side& side : sides) {
        if (!side.fits)
            continue;
        const double covered = coveredArea(side.card, texts);
        if (!best || covered < bestCovered) {
            best = &side;
            bestCovered = covered;
        }
        if (covered == 0)
            break;
    }
    // Nowhere fits: below, as far inside the window as it goes.
    const QRectF card = best ? best->card : clampedVertically(sides[2].card, area);
    return item.mapFromScene(card.topLeft());
}

QPointF ToolTipPlacement::position(QQuickItem* item, double width, double height, double margin) const
{
    return item ? toolTipPosition(*item, QSizeF(width, height), margin) : QPointF();
}

} // namespace korvel

#include "moc_ToolTipPlacement.cpp"
