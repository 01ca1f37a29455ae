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

// The frame for a content height of `contentHeight`. The top edge stays where it is, and
// moves only to bring the frame back inside the screen's available area inset by 16: below
// the area's top, and high enough for the least height to end inside it. The frame is as tall
// as the content asks but no less than the least height, or as the room below its top edge
// allows (the page then scrolls).
// `chrome` is the frame's height above the content's; `minimumContentHeight` the least
// content height the window takes. None when nothing would change.
std::optional<QRect> resizedFrame(const QRect& frame, int chrome, double contentHeight, int minimumContentHeight,
                                  const QRect& availableArea);

} // namespace korvel::settings_window
