/*
 * Pure height arithmetic without a window, so the limits can be reasoned about from numbers alone.
 */
#include "App/Shell/KorvelSettingsWindowSize.h"

#include <algorithm>
#include <cmath>

namespace korvel::settings_window {

InitialSize initialSize(std::optional<int> availableHeight)
{
    if (!availableHeight)
        return {680, 360, 680};
    const int visible = *availableHeight;
    const int height = std::min(std::max(visible - 32, 480), 712);
    // 1080 available gives height 712, minimum 360 and maximum 1048. With 400 available the height
    // is 480, and the maximum is raised to 480 to match.
    return {height, std::min(height, 360), std::max(height, visible - 32)};
}

std::optional<QRect> resizedFrame(const QRect& frame, int chrome, double contentHeight, int minimumContentHeight,
                                  const QRect& availableArea)
{
    const QRect area = availableArea.adjusted(16, 16, -16, -16);
    const int areaEnd = area.top() + area.height();
    // The window takes no less than its least height, so a shorter page gets that much.
    const int least = minimumContentHeight + chrome;
    const int wanted = std::max(int(std::ceil(contentHeight + chrome)), least);
    // For an area of 1080 from 0, areaEnd is 1064; with a least height of 397, a top at 800 moves
    // up to 667.
    const int top = std::max(area.top(), std::min(frame.top(), areaEnd - least));
    const int height = std::min(wanted, areaEnd - top);
    if (top == frame.top() && height == frame.height())
        return std::nullopt;
    return QRect(frame.x(), top, frame.width(), height);
}

} // namespace korvel::settings_window
