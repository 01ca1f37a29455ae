#pragma once
// Is a drag of files or images under way right now, in any application? Only a drag that
// began after the current left or right press counts: the drag pasteboard must have changed
// since that press and hold file URLs or images. The rail asks on every pointer event it
// routes, so `update` reads only cached values.

#include "Platform/DisplayServer/DisplayServer.h"

#include <cstdint>
#include <optional>

namespace korvel {

class DragPasteboard;

class FileDragDetector {
public:
    // The pasteboard outlives the detector.
    explicit FileDragDetector(const DragPasteboard& pasteboard) : m_pasteboard(pasteboard) {}

    // `eventType` is none for a call no event caused; `pressedMouseButtons` is the mask of
    // buttons down now (0 when none); `isSuppressed` ignores the current press; `pressTime`
    // is a press's time on the display server's clock, when known, so a drag that reached
    // the pasteboard before its press reached us still counts as following it.
    bool update(std::optional<PointerEventType> eventType, unsigned pressedMouseButtons, bool isSuppressed,
                std::optional<std::uint32_t> pressTime = std::nullopt);

    bool isDragging() const { return m_isDragging; }

private:
    const DragPasteboard& m_pasteboard;
    std::optional<int> m_initialChangeCount;
    bool m_isDragging = false;
};

} // namespace korvel
