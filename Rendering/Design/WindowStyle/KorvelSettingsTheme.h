#pragma once
// The palette of every settings-styled window (settings, welcome guide, helper, what's new,
// and the rows other windows borrow from it). Components are sRGB.

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvel {

namespace settings_theme {
QColor accent();
QColor border();
QColor selectedSurface();
QColor glassTint();
QColor opaqueSurface();
QColor opaqueSelectedSurface();
} // namespace settings_theme

class KorvelSettingsTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Selected text, switch fill, focus rings, highlights, read-outs, backdrop glow.
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    // Hairline borders of rows.
    Q_PROPERTY(QColor border READ border CONSTANT)
    // Fill of a selected row or card.
    Q_PROPERTY(QColor selectedSurface READ selectedSurface CONSTANT)
    // Tint of the section plates and list rows.
    Q_PROPERTY(QColor glassTint READ glassTint CONSTANT)
    // The fills every glass plate takes, since no blur can be drawn behind the window.
    Q_PROPERTY(QColor opaqueSurface READ opaqueSurface CONSTANT)
    Q_PROPERTY(QColor opaqueSelectedSurface READ opaqueSelectedSurface CONSTANT)
    // The window's default text size, in points.
    Q_PROPERTY(double fontSize MEMBER m_fontSize CONSTANT)
    // Opacity of a disabled control.
    Q_PROPERTY(double disabledOpacity MEMBER m_disabledOpacity CONSTANT)
public:
    using QObject::QObject;
    QColor accent() const { return settings_theme::accent(); }
    QColor border() const { return settings_theme::border(); }
    QColor selectedSurface() const { return settings_theme::selectedSurface(); }
    QColor glassTint() const { return settings_theme::glassTint(); }
    QColor opaqueSurface() const { return settings_theme::opaqueSurface(); }
    QColor opaqueSelectedSurface() const { return settings_theme::opaqueSelectedSurface(); }

private:
    double m_fontSize = 12;
    double m_disabledOpacity = 0.4;
};

} // namespace korvel
