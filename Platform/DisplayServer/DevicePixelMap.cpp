#include "Platform/DisplayServer/DevicePixelMap.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvel {

namespace {

// The first device pixel, counted from a screen's origin, whose point lies at `logical` or
// beyond it; the slack keeps a product such as 1372 × 1.5 from counting as a hair past 2058.
int firstPixelAt(double logical, double ratio)
{
    return int(std::ceil(logical * ratio - 1e-6));
}

// The device pixels whose points lie in `rect`, about `origin`.
QRect pixelsOf(const QRect& rect, QPoint origin, double ratio)
{
    const int left = origin.x() + firstPixelAt(rect.x() - origin.x(), ratio);
    const int top = origin.y() + firstPixelAt(rect.y() - origin.y(), ratio);
    const int right = origin.x() + firstPixelAt(rect.x() + rect.width() - origin.x(), ratio);
    const int bottom = origin.y() + firstPixelAt(rect.y() + rect.height() - origin.y(), ratio);
    return {left, top, right - left, bottom - top};
}

// How far `point` lies outside `rect`, in device pixels along both axes; 0 inside.
int distance(const QRect& rect, QPoint point)
{
    const int dx = std::max({rect.x() - point.x(), point.x() - (rect.x() + rect.width() - 1), 0});
    const int dy = std::max({rect.y() - point.y(), point.y() - (rect.y() + rect.height() - 1), 0});
    return dx + dy;
}

} // namespace

QRect ScaledScreen::devicePixels() const
{
    // Qt made the logical size from the device one, rounded: scaling back rounds the same way.
    return {geometry.topLeft(), geometry.size() * ratio};
}

DevicePixelMap DevicePixelMap::ofApplication()
{
    QList<ScaledScreen> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append({screen->geometry(), screen->devicePixelRatio()});
    return DevicePixelMap(std::move(screens));
}

QPointF DevicePixelMap::toLogical(QPoint pixel) const
{
    const ScaledScreen* nearest = nullptr;
    int nearestDistance = std::numeric_limits<int>::max();
    for (const ScaledScreen& screen : m_screens) {
        const int d = distance(screen.devicePixels(), pixel);
        if (d < nearestDistance) {
            nearest = &screen;
            nearestDistance = d;
        }
    }
    if (!nearest)
        return pixel;
    const QPointF origin = nearest->geometry.topLeft();
    return origin + (QPointF(pixel) - origin) / nearest->ratio;
}

QRegion DevicePixelMap::toDevicePixels(const QRegion& logical) const
{
    QRegion pixels;
    for (const ScaledScreen& screen : m_screens) {
        const QRect device = screen.devicePixels();
        for (const QRect& rect : logical & screen.geometry)
            pixels += pixelsOf(rect, screen.geometry.topLeft(), screen.ratio) & device;
    }
    return pixels;
}

QRegion windowDevicePixels(const QRegion& logical, double ratio)
{
    QRegion pixels;
    for (const QRect& rect : logical)
        pixels += pixelsOf(rect, QPoint(), ratio);
    return pixels;
}

} // namespace korvel
