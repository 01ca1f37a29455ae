#pragma once
// A drag pasteboard that tests set by hand.

#include "Platform/DragPasteboard/DragPasteboard.h"

#include <vector>

namespace korvel {

class FakeDragPasteboard final : public DragPasteboard {
public:
    int changeCount() const override { return m_changeCount; }
    int changeCountAt(std::uint32_t displayTime) const override
    {
        int count = 0;
        for (std::uint32_t at : m_changedAt)
            count += at < displayTime ? 1 : 0;
        return count;
    }
    bool holdsFilesOrImages() const override { return m_holdsFilesOrImages; }

    // A new drag begins with this content, at `displayTime` on the display server's clock.
    void beginDrag(bool holdsFilesOrImages, std::uint32_t displayTime = 0)
    {
        ++m_changeCount;
        m_changedAt.push_back(displayTime);
        m_holdsFilesOrImages = holdsFilesOrImages;
    }
    void setHoldsFilesOrImages(bool holds) { m_holdsFilesOrImages = holds; }

private:
    int m_changeCount = 0;
    std::vector<std::uint32_t> m_changedAt;
    bool m_holdsFilesOrImages = false;
};

} // namespace korvel
