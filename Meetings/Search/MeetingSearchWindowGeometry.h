#pragma once
// Where the meeting windows open: the screen under the pointer and the sizes taken from it.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace korvel {

struct MeetingSearchWindowSize {
    QSize content;
    QSize minimum;
    bool operator==(const MeetingSearchWindowSize&) const = default;
};

// The search window's first size on a screen whose usable area is `visibleFrame`: up to
// 1000 × 720 with a 24-point margin each side, and a minimum of up to 860 × 600 that never
// exceeds that size. Without a screen, as on a 1200 × 800 one.
MeetingSearchWindowSize meetingSearchWindowSize(const std::optional<QRect>& visibleFrame);

// The usable area of the screen under the pointer; nullopt when no screen holds it.
std::optional<QRect> visibleFrameUnderPointer();
// The usable area of the screen under the pointer, else of the primary screen; nullopt
// without screens.
std::optional<QRect> visibleFrameForNewWindow();

// The top-left corner that centres a frame of `size` on `area`.
QPoint centredOrigin(const QRect& area, const QSize& size);

} // namespace korvel
