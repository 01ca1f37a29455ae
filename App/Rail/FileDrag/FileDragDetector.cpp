/*
 * Compares the pasteboard's change count with the one noted at the last press, and asks about its
 * contents only once they differ.
 */
#include "App/Rail/FileDrag/FileDragDetector.h"

#include "Platform/DragPasteboard/DragPasteboard.h"

namespace korvel {

bool FileDragDetector::update(std::optional<PointerEventType> eventType, unsigned pressedMouseButtons,
                              bool isSuppressed, std::optional<std::uint32_t> pressTime)
{
    if (eventType && isMouseDown(*eventType)) {
        // Noted before the suppression check, so the press still has its count if suppression
        // lifts midway.
        m_initialChangeCount = pressTime ? m_pasteboard.changeCountAt(*pressTime) : m_pasteboard.changeCount();
        m_isDragging = false;
    }
    if (pressedMouseButtons == 0) {
        m_initialChangeCount.reset();
        m_isDragging = false;
        return false;
    }
    if (isSuppressed) {
        m_isDragging = false;
        return false;
    }
    // Other events repeat the last answer; only a drag movement can turn it true.
    if (!eventType
        || (*eventType != PointerEventType::leftMouseDragged && *eventType != PointerEventType::rightMouseDragged))
        return m_isDragging;
    if (!m_initialChangeCount || m_pasteboard.changeCount() == *m_initialChangeCount) {
        m_isDragging = false;
        return false;
    }
    m_isDragging = m_pasteboard.holdsFilesOrImages();
    return m_isDragging;
}

} // namespace korvel
