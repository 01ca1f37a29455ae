/*
 * Keeps grabs by id and plays key events to the one whose keysym and modifiers both match.
 */
#include "TestDoubles/FakeGlobalHotKeys.h"

namespace korvel {

HotKeyGrab FakeGlobalHotKeys::grab(int id, std::uint32_t keysym, HotKeyModifiers modifiers,
                                   std::function<void(bool)> handler)
{
    // Released first, so an id can grab its own combination again; if the new grab is refused, the
    // old one is gone too.
    release(id);
    if (unavailable)
        return HotKeyGrab::unavailable;
    if (m_taken.count({keysym, int(modifiers)}))
        return HotKeyGrab::alreadyInUse;
    for (const auto& [other, grab] : m_grabs) {
        if (grab.keysym == keysym && grab.modifiers == int(modifiers))
            return HotKeyGrab::alreadyInUse;
    }
    m_grabs[id] = Grab{keysym, int(modifiers), std::move(handler)};
    return HotKeyGrab::grabbed;
}

bool FakeGlobalHotKeys::deliver(std::uint32_t keysym, HotKeyModifiers modifiers, bool pressed)
{
    for (const auto& [id, grab] : m_grabs) {
        if (grab.keysym == keysym && grab.modifiers == int(modifiers)) {
            // A copy, since the handler may release its own id and so destroy the stored function
            // while it runs.
            auto handler = grab.handler;
            handler(pressed);
            return true;
        }
    }
    return false;
}

} // namespace korvel
