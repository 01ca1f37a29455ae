#include "App/Shell/KorvelSettingsWindowSize.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace korvel::settings_window {

InitialSize initialSize(std::optional<int> availableHeight)
{
    if (!availableHeight)
        return {680, 360, 680};
    const int visible = *availableHeight;
    const int height = std::min(std::max(visible - 32, 480), 712);
    return {height, std::min(height, 360), std::max(height, visible - 32)};
}

std::optional<QRect> resizedFrame(const QRect& frame, int chrome, double contentHeight, const QRect& availableArea)
{
    const QRect area = availableArea.adjusted(16, 16, -16, -16);
    const int target = std::min(area.height(), int(std::ceil(contentHeight + chrome)));
    if (std::abs(frame.height() - target) < 1)
        return std::nullopt;
    const int top = std::min(area.top() + area.height() - target, std::max(area.top(), frame.top()));
    return QRect(frame.x(), top, frame.width(), target);
}

} // namespace korvel::settings_window
