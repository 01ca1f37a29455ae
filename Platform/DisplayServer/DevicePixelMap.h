#pragma once
// Where Qt's logical coordinates and the display server's device pixels meet. Qt keeps each
// screen's top-left corner at the same place in both and scales what lies on the screen by its
// device pixel ratio (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, the desktop's own); a device
// pixel stands for the logical point of its top-left corner, where Qt places its events. A
// region turns into the device pixels whose points lie in it, so a pixel is in the one exactly
// when its point is in the other.

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRegion>

namespace korvel {

struct ScaledScreen {
    QRect geometry;   // logical, as QScreen::geometry()
    double ratio = 1; // device pixels per logical unit, as QScreen::devicePixelRatio()

    // The screen in device pixels.
    QRect devicePixels() const;
};

class DevicePixelMap {
public:
    explicit DevicePixelMap(QList<ScaledScreen> screens) : m_screens(std::move(screens)) {}
    // Qt's screens now.
    static DevicePixelMap ofApplication();

    // The logical point of a device pixel, through the screen that shows it (the nearest one
    // where none does); unchanged without screens.
    QPointF toLogical(QPoint pixel) const;
    // The device pixels of a logical region, each screen's part through its own ratio; what lies
    // on no screen has none.
    QRegion toDevicePixels(const QRegion& logical) const;

private:
    QList<ScaledScreen> m_screens;
};

// A region in a window's logical coordinates as the window's device pixels, at its ratio.
QRegion windowDevicePixels(const QRegion& logical, double ratio);

} // namespace korvel
