#pragma once
// A drag pasteboard that tests set by hand.

#include "Platform/DragPasteboard/DragPasteboard.h"

namespace korvel {

class FakeDragPasteboard final : public DragPasteboard {
public:
    int changeCount() const override { return m_changeCount; }
    bool holdsFilesOrImages() const override { return m_holdsFilesOrImages; }

    // A new drag begins with this content.
    void beginDrag(bool holdsFilesOrImages)
    {
        ++m_changeCount;
        m_holdsFilesOrImages = holdsFilesOrImages;
    }
    void setHoldsFilesOrImages(bool holds) { m_holdsFilesOrImages = holds; }

private:
    int m_changeCount = 0;
    bool m_holdsFilesOrImages = false;
};

} // namespace korvel
