#pragma once
// The glass plate every settings surface is drawn from: a rounded rectangle (a capsule when
// the radius is half its height) in the opaque settings fill, with the gradient outline and
// a soft shadow below. Qt draws no blur behind a window, so the fill is always opaque;
// reduced transparency only lightens the shadow. The shape lies `inset` points inside the
// item so the shadow has room. Never takes clicks.

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class KorvelSettingsPlate : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY appearanceChanged)
    Q_PROPERTY(double inset READ inset WRITE setInset NOTIFY appearanceChanged)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY appearanceChanged)
    Q_PROPERTY(bool reducesTransparency READ reducesTransparency WRITE setReducesTransparency NOTIFY appearanceChanged)
public:
    // The shadow's blur radius and drop; `inset` defaults to their sum, the room it needs.
    static constexpr double shadowRadius = 12;
    static constexpr double shadowDrop = 5;
    static double shadowOpacity(bool reducesTransparency) { return reducesTransparency ? 0.18 : 0.26; }

    explicit KorvelSettingsPlate(QQuickItem* parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double radius);
    double inset() const { return m_inset; }
    void setInset(double inset);
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    bool reducesTransparency() const { return m_reducesTransparency; }
    void setReducesTransparency(bool reduces);

    void paint(QPainter* painter) override;

signals:
    void appearanceChanged();

private:
    void change(auto& field, auto value);

    double m_radius = 12;
    double m_inset = shadowRadius + shadowDrop;
    bool m_selected = false;
    bool m_reducesTransparency = false;
};

} // namespace korvel
