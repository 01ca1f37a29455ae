/*
 * Turns screen areas into window sizes and positions, falling back from the pointer's screen to
 * the primary one and then to none.
 */
#include "Meetings/Search/MeetingSearchWindowGeometry.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace korvel {

MeetingSearchWindowSize meetingSearchWindowSize(const std::optional<QRect>& visibleFrame)
{
    const QSize area = visibleFrame ? visibleFrame->size() : QSize(1200, 800);
    const QSize content(std::min(area.width() - 48, 1000), std::min(area.height() - 48, 720));
    // An 800 × 600 area gives a content size of 752 × 552, below 860 × 600, so the minimum shrinks
    // to 752 × 552 too.
    return {content, QSize(std::min(content.width(), 860), std::min(content.height(), 600))};
}

std::optional<QRect> visibleFrameUnderPointer()
{
    const QPoint pointer = QCursor::pos();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().contains(pointer))
            return screen->availableGeometry();
    return std::nullopt;
}

std::optional<QRect> visibleFrameForNewWindow()
{
    if (const auto frame = visibleFrameUnderPointer())
        return frame;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return std::nullopt;
}

QPoint centredOrigin(const QRect& area, const QSize& size)
{
    // QRectF keeps the exact centre, where QRect::center() is a pixel short on even sizes: 1000 ×
    // 720 on a 1200 × 800 area at (0, 0) starts at (100, 40).
    const QPointF centre = QRectF(area).center();
    return QPoint(qRound(centre.x() - size.width() * 0.5), qRound(centre.y() - size.height() * 0.5));
}

} // namespace korvel
