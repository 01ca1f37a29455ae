/*
 * Grabs key combinations on the root window and turns their key events into press and release
 * calls. `grab` looks up the keycode, grabs it once for each state of the lock keys and stores it
 * only when all of those succeed. Events then reach `take`, which finds the grab by its keycode.
 * Num Lock's mask is found once, before any grab, so grabbing, ungrabbing and matching agree on
 * it.
 */
#include "Platform/DesktopInput/X11GlobalHotKeys.h"

#include "Platform/DesktopInput/X11ErrorTrap.h"
#include "Platform/DesktopInput/X11EventConnection.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <array>
#include <map>

namespace korvel {

namespace {

struct Grab {
    // Kept as grabbed: ungrabbing needs the same code even if the layout has changed since.
    KeyCode keycode = 0;
    unsigned int mask = 0;
    std::function<void(bool)> handler;
    bool isDown = false; // its press was handled and its key not yet released
};

// The flags have other values than X's masks: control and shift, 1 | 4 here, become 4 | 1 there.
unsigned int maskFor(HotKeyModifiers modifiers)
{
    unsigned int mask = 0;
    if (modifiers & HotKeyModifier::control)
        mask |= ControlMask;
    if (modifiers & HotKeyModifier::alt)
        mask |= Mod1Mask;
    if (modifiers & HotKeyModifier::shift)
        mask |= ShiftMask;
    if (modifiers & HotKeyModifier::super)
        mask |= Mod4Mask;
    return mask;
}

} // namespace

struct X11GlobalHotKeys::Connection {
    X11EventConnection events{[this](XEvent& event) { take(event); }};
    Display* display = events.display();
    Window root = 0;
    // Stays 0 when no modifier has Num Lock. The variants then repeat, which is harmless, as a
    // client may grab its own combination again.
    unsigned int numLockMask = 0;
    std::map<int, Grab> grabs;

    // The lock keys change the state of every key event; a grab must hold with each of them.
    std::array<unsigned int, 4> lockVariants() const { return {0u, LockMask, numLockMask, LockMask | numLockMask}; }

    void findNumLock()
    {
        XModifierKeymap* map = XGetModifierMapping(display);
        if (!map)
            return;
        const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
        // The map has eight rows of `max_keypermod` codes, and the row number is the modifier's
        // bit: row 4 gives 1 << 4 = 16, Mod2Mask. A `numLock` of 0 is left out because it would
        // match the empty slots.
        for (int modifier = 0; modifier < 8 && numLock; ++modifier) {
            for (int k = 0; k < map->max_keypermod; ++k) {
                if (map->modifiermap[modifier * map->max_keypermod + k] == numLock)
                    numLockMask = 1u << modifier;
            }
        }
        XFreeModifiermap(map);
    }

    void ungrab(const Grab& grab)
    {
        X11ErrorTrap trap(display);
        for (unsigned int lock : lockVariants())
            XUngrabKey(display, grab.keycode, grab.mask | lock, root);
    }

    void take(XEvent& event)
    {
        if (event.type != KeyPress && event.type != KeyRelease)
            return;
        const bool press = event.type == KeyPress;
        // Control+Shift with Caps Lock arrives as 7 and is compared as 5.
        const unsigned int state = event.xkey.state & ~(LockMask | numLockMask);
        for (auto& [id, grab] : grabs) {
            // The modifiers may be let go before the key: its release ends the press whatever
            // the state then.
            const bool matches = grab.keycode == event.xkey.keycode && (press ? grab.mask == state : grab.isDown);
            if (matches && grab.handler) {
                // Set before the call, since the handler may remove this grab.
                grab.isDown = press;
                auto handler = grab.handler; // the handler may release or replace this grab
                handler(press);
                // The handler may have changed `grabs`, so the iteration must not go on.
                break;
            }
        }
    }
};

X11GlobalHotKeys::X11GlobalHotKeys() : m_connection(std::make_unique<Connection>())
{
    Connection& c = *m_connection;
    if (!c.display)
        return;
    c.root = DefaultRootWindow(c.display);
    Bool supported = False;
    XkbSetDetectableAutoRepeat(c.display, True, &supported); // a held key sends no releases
    c.findNumLock();
    c.events.watch();
}

X11GlobalHotKeys::~X11GlobalHotKeys()
{
    // Runs while the display is still open; `m_connection` closes it afterwards.
    if (m_connection->display) {
        for (const auto& [id, grab] : m_connection->grabs)
            m_connection->ungrab(grab);
    }
}

HotKeyGrab X11GlobalHotKeys::grab(int id, std::uint32_t keysym, HotKeyModifiers modifiers,
                                  std::function<void(bool)> handler)
{
    // Comes first, so when the new grab fails, the id holds nothing rather than its old
    // combination.
    release(id);
    Connection& c = *m_connection;
    if (!c.display)
        return HotKeyGrab::unavailable;
    const KeyCode keycode = XKeysymToKeycode(c.display, keysym);
    if (keycode == 0)
        return HotKeyGrab::alreadyInUse;
    Grab grab{keycode, maskFor(modifiers), std::move(handler)};
    int error = Success;
    {
        X11ErrorTrap trap(c.display);
        for (unsigned int lock : c.lockVariants())
            XGrabKey(c.display, keycode, grab.mask | lock, c.root, False, GrabModeAsync, GrabModeAsync);
        // XGrabKey has no reply, so a refusal shows only as an error, which this waits for.
        error = trap.sync();
    }
    if (error != Success) { // BadAccess: another client grabbed one of the variants first
        // Gives back the variants that were granted. Must stay outside the block above, as
        // `ungrab` sets a trap of its own.
        c.ungrab(grab);
        return HotKeyGrab::alreadyInUse;
    }
    c.grabs[id] = std::move(grab);
    // The trap's round trips may have read key events in.
    c.events.drainLater();
    return HotKeyGrab::grabbed;
}

void X11GlobalHotKeys::release(int id)
{
    Connection& c = *m_connection;
    const auto it = c.grabs.find(id);
    if (it == c.grabs.end())
        return;
    c.ungrab(it->second);
    c.grabs.erase(it);
}

std::uint32_t X11GlobalHotKeys::baseKeysym(std::uint32_t nativeKeycode) const
{
    // Keycodes have 8 bits: without the check, 294 would be cut to 38, another key.
    if (!m_connection->display || nativeKeycode > 255)
        return 0;
    return std::uint32_t(XkbKeycodeToKeysym(m_connection->display, KeyCode(nativeKeycode), 0, 0));
}

} // namespace korvel
