#pragma once
// The calendar glyph's ring-or-page: the faint track, the progress stroke trimmed to
// `progress`, and the page details drawn in as `morph` grows, all in `color`.

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class DockCalendarShape : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double morph READ morph WRITE setMorph NOTIFY morphChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    // Stroke opacities (times the colour's) and widths of the three layers.
    static constexpr double trackOpacity = 0.12;
    static constexpr double strokeOpacity = 0.9;
    static constexpr double trackWidth = 1.3;
    static constexpr double progressWidth = 1.5;
    static constexpr double detailsWidth = 1.3;

    explicit DockCalendarShape(QQuickItem* parent = nullptr);

    double morph() const { return m_morph; }
    void setMorph(double morph);
    double progress() const { return m_progress; }
    void setProgress(double progress);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The progress trim's end: the page is always whole, otherwise progress clamped to 0…1.
    static double progressTrim(double progress, bool isPage);

    void paint(QPainter* painter) override;

signals:
    void morphChanged();
    void progressChanged();
    void colorChanged();

private:
    double m_morph = 0;
    double m_progress = 0;
    QColor m_color = Qt::white;
};

} // namespace korvel
