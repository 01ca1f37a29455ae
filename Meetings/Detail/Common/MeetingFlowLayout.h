#pragma once
// Chips left to right, wrapped onto further rows (`MeetingFlowLayout`): each child takes its
// implicit size, narrowed to the layout's width, and is centred vertically in its row. An item
// that exactly fills the rest of a row stays in it. The rules are the pure functions below.

#include <QList>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace korvel {

using MeetingFlowRows = QList<QList<QSizeF>>;

// The rows the ideal sizes fall into within `width`, each a list of the sizes the items get.
// There is always at least one row.
MeetingFlowRows meetingFlowRows(double width, const QList<QSizeF>& ideal, double spacing);
// The size for a proposed width, or without one (nothing wraps, the widest row's width).
QSizeF meetingFlowSize(std::optional<double> width, const QList<QSizeF>& ideal, double spacing, double lineSpacing);
// Where each item goes within `bounds`, in item order.
QList<QRectF> meetingFlowPlacements(const QRectF& bounds, const QList<QSizeF>& ideal, double spacing,
                                    double lineSpacing);

class MeetingFlowLayout : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(double lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY lineSpacingChanged)
public:
    explicit MeetingFlowLayout(QQuickItem* parent = nullptr);

    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);
    double lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(double lineSpacing);

signals:
    void spacingChanged();
    void lineSpacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void componentComplete() override;
    void updatePolish() override;

private:
    // The children that take part: visible ones, without the repeaters that make them.
    QList<QQuickItem*> placedChildren() const;
    void arrange();

    double m_spacing = 6;
    double m_lineSpacing = 6;
};

} // namespace korvel
