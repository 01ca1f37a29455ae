/*
 * Scripts window activation: requests from the code under test change state silently, while
 * activation by the user also calls the handler.
 */
#include "TestDoubles/FakeDesktopWindows.h"

namespace korvel {

bool FakeDesktopWindows::activate(std::uint64_t window)
{
    // Recorded before the checks, so refused requests are listed too.
    activationRequests << window;
    if (refusesActivation || !exists(window))
        return false;
    if (activatesOnRequest) {
        const auto known = m_known.find(window);
        m_active = known != m_known.end() ? known->second : DesktopWindow{window, {}, 0};
        m_focused = window;
    }
    return true;
}

void FakeDesktopWindows::activateByUser(const DesktopWindow& window)
{
    open(window);
    m_known[window.id] = window;
    m_active = window;
    m_focused = window.id;
    // Called last, so the handler already finds this window active and focused.
    if (m_handler)
        m_handler(window);
}

bool FakeDesktopWindows::sendPasteKey(std::uint64_t window, bool withShift)
{
    if (keysUnavailable || !m_active || m_active->id != window)
        return false;
    sentKeys << SentKey{window, withShift};
    return true;
}

} // namespace korvel
