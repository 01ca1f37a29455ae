/*
 * Arranges child items in rows that wrap like words in a paragraph, with the items of a row
 * centred on its height. Free functions do the arithmetic on plain sizes; the item feeds them the
 * implicit sizes of its visible children, then applies the resulting geometry. Changes to children
 * or spacing only request a polish, so several of them share one pass, while a new width arranges
 * at once.
 */
#include "Meetings/Detail/Common/MeetingFlowLayout.h"

#include <algorithm>
#include <limits>

namespace korvel {

// Greedy wrapping, where x is the width used in the last row. With width 100, spacing 10 and items
// 40, 40 and 30 wide, the second ends at 90, and the third would end at 130 and starts a new row.
// An item wider than the width is cut to it. The result holds at least one row, which is empty for
// no items.
MeetingFlowRows meetingFlowRows(double width, const QList<QSizeF>& ideal, double spacing)
{
    MeetingFlowRows rows(1);
    double x = 0;
    for (const QSizeF& size : ideal) {
        const double w = std::min(size.width(), width);
        if (!rows.last().isEmpty() && width < x + spacing + w) {
            rows.append(QList<QSizeF>());
            x = 0;
        }
        if (!rows.last().isEmpty())
            x += spacing;
        rows.last().append(QSizeF(w, size.height()));
        x += w;
    }
    return rows;
}

namespace {

double rowWidth(const QList<QSizeF>& row, double spacing)
{
    double sum = 0;
    for (const QSizeF& size : row)
        sum += size.width();
    // Spacing lies only between items: three items of 40 with spacing 10 make 140. An empty row
    // must not count minus one gap.
    return row.isEmpty() ? 0 : sum + spacing * double(row.size() - 1);
}

double rowHeight(const QList<QSizeF>& row)
{
    double tallest = 0;
    for (const QSizeF& size : row)
        tallest = std::max(tallest, size.height());
    return tallest;
}

} // namespace

// Without a width nothing wraps, and the single row gives the natural width. A given width is
// returned unchanged, even when the rows are narrower.
QSizeF meetingFlowSize(std::optional<double> width, const QList<QSizeF>& ideal, double spacing, double lineSpacing)
{
    const MeetingFlowRows rows =
        meetingFlowRows(width.value_or(std::numeric_limits<double>::infinity()), ideal, spacing);
    double widest = 0;
    double height = 0;
    for (const auto& row : rows) {
        widest = std::max(widest, rowWidth(row, spacing));
        height += rowHeight(row);
    }
    height += lineSpacing * double(rows.size() - 1);
    return QSizeF(width.value_or(widest), height);
}

// Returns one rectangle per size, in the same order, which arrange() relies on when it indexes
// children. The height of the bounds is not used.
QList<QRectF> meetingFlowPlacements(const QRectF& bounds, const QList<QSizeF>& ideal, double spacing,
                                    double lineSpacing)
{
    QList<QRectF> placements;
    double y = bounds.top();
    for (const auto& row : meetingFlowRows(bounds.width(), ideal, spacing)) {
        const double height = rowHeight(row);
        double x = bounds.left();
        for (const QSizeF& size : row) {
            // Half the spare height goes above the item: one 20 tall in a row of 30 starts 5
            // lower.
            placements.append(QRectF(QPointF(x, y + (height - size.height()) / 2), size));
            x += size.width() + spacing;
        }
        y += height + lineSpacing;
    }
    return placements;
}

MeetingFlowLayout::MeetingFlowLayout(QQuickItem* parent) : QQuickItem(parent) {}

void MeetingFlowLayout::setSpacing(double spacing)
{
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    emit spacingChanged();
    polish();
}

void MeetingFlowLayout::setLineSpacing(double lineSpacing)
{
    if (lineSpacing == m_lineSpacing)
        return;
    m_lineSpacing = lineSpacing;
    emit lineSpacingChanged();
    polish();
}

void MeetingFlowLayout::itemChange(ItemChange change, const ItemChangeData& data)
{
    if (change == ItemChildAddedChange) {
        QQuickItem* child = data.item;
        for (auto signal : {&QQuickItem::implicitWidthChanged, &QQuickItem::implicitHeightChanged,
                            &QQuickItem::visibleChanged})
            connect(child, signal, this, &QQuickItem::polish);
        polish();
    } else if (change == ItemChildRemovedChange) {
        // A child moved elsewhere must no longer trigger a polish here.
        disconnect(data.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, data);
}

void MeetingFlowLayout::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // arrange() sets the implicit height, which can change the item's own height and lead back
    // here; reacting to width alone stops that loop.
    if (newGeometry.width() != oldGeometry.width())
        arrange();
}

void MeetingFlowLayout::componentComplete()
{
    QQuickItem::componentComplete();
    arrange();
}

void MeetingFlowLayout::updatePolish() { arrange(); }

QList<QQuickItem*> MeetingFlowLayout::placedChildren() const
{
    QList<QQuickItem*> placed;
    for (QQuickItem* child : childItems()) {
        // A Repeater is itself a child beside the items it creates, and counting it would add an
        // extra gap.
        if (child->isVisible() && !child->inherits("QQuickRepeater"))
            placed.append(child);
    }
    return placed;
}

void MeetingFlowLayout::arrange()
{
    const QList<QQuickItem*> children = placedChildren();
    QList<QSizeF> ideal;
    for (QQuickItem* child : children)
        ideal.append(QSizeF(child->implicitWidth(), child->implicitHeight()));
    // Comes first because, with no width set by a host, it also changes width(), which the
    // following steps read.
    setImplicitWidth(meetingFlowSize(std::nullopt, ideal, m_spacing, m_lineSpacing).width());
    // Sized and placed at the width the item has now, its implicit one unless a host set it.
    setImplicitHeight(meetingFlowSize(width(), ideal, m_spacing, m_lineSpacing).height());
    const QList<QRectF> placements = meetingFlowPlacements(QRectF(0, 0, width(), 0), ideal, m_spacing, m_lineSpacing);
    for (qsizetype i = 0; i < children.size(); ++i) {
        children[i]->setPosition(placements[i].topLeft());
        children[i]->setSize(placements[i].size());
    }
}

} // namespace korvel

#include "moc_MeetingFlowLayout.cpp"
