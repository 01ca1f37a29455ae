#pragma once
// The settings window's height from the screen it opens on, and its frame when the view
// asks for another content height. Coordinates grow downwards, as Qt's do.

#include <QRect>

#include <optional>

namespace korvel::settings_window {

inline constexpr int contentWidth = 584;

struct InitialSize {
    int height = 0;
    int minimumHeight = 0;
    int maximumHeight = 0;
    bool operator==(const InitialSize&) const = default;
};

// From the height of the screen's available area; none when there is no screen.
InitialSize initialSize(std::optional<int> availableHeight);

// The frame for a content height of `contentHeight`: the top edge stays where it was,
// clamped into the screen's available area inset by 16, and the bottom edge never leaves it.
// `chrome` is the frame's height above the content's. None when it would change by less
// than one point.
std::optional<QRect> resizedFrame(const QRect& frame, int chrome, double contentHeight, const QRect& availableArea);

} // namespace korvel::settings_window
