/*
 * Watches the window manager's active window and acts on other applications' windows over one Xlib
 * connection. A change of the root's property reaches `take`, which describes the window that is
 * active by then and calls the handler. The queries are round trips on the same connection and may
 * read events in on the way, so they queue a drain before they return. Requests that name a
 * foreign window run under an error trap, because that window can vanish between two requests.
 */
#include "Platform/DesktopInput/X11DesktopWindows.h"

#include "Platform/DesktopInput/X11ErrorTrap.h"
#include "Platform/DesktopInput/X11EventConnection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <vector>

namespace korvel {

namespace {

// One property of `window` as a list of 32-bit items (longs in Xlib's API); empty when unset.
std::vector<unsigned long> longProperty(Display* display, Window window, Atom property, Atom type)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // Reads at most 64 items. When the property has another type than `type`, the server returns
    // no items and the list stays empty.
    if (XGetWindowProperty(display, window, property, 0, 64, False, type, &actualType, &format, &count, &after,
                           &data) == Success
        && data && format == 32) {
        const auto* items = reinterpret_cast<unsigned long*>(data);
        values.assign(items, items + count);
    }
    // Xlib may allocate a buffer even for zero items, so it is freed whatever the checks above
    // said.
    if (data)
        XFree(data);
    return values;
}

} // namespace

struct X11DesktopWindows::Connection {
    X11EventConnection events{[this](XEvent& event) { take(event); }};
    // Copied from `events`, which must therefore stay declared before it.
    Display* display = events.display();
    Window root = 0;
    Window timeWindow = 0; // an unmapped window of ours whose property changes tell the server time
    bool hasXTest = false;
    Atom activeWindow = None, windowType = None, normalType = None, state = None, skipTaskbar = None,
         pid = None, timeProbe = None;
    std::function<void(const DesktopWindow&)> handler;

    // 0 when the property is unset or names no window; `describe` turns that into nullopt.
    Window activeId() const
    {
        const auto ids = longProperty(display, root, activeWindow, XA_WINDOW);
        return ids.empty() ? Window(0) : Window(ids.front());
    }

    std::optional<DesktopWindow> describe(Window window) const
    {
        if (window == 0)
            return std::nullopt;
        X11ErrorTrap trap(display); // the window may go at any moment
        DesktopWindow result;
        result.id = window;
        XClassHint hint{nullptr, nullptr};
        // Xlib allocates both strings, and each is freed once the class has been copied.
        if (XGetClassHint(display, window, &hint)) {
            result.windowClass = QString::fromLocal8Bit(hint.res_class);
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        const auto pids = longProperty(display, window, pid, XA_CARDINAL);
        result.pid = pids.empty() ? 0 : std::int64_t(pids.front());
        const auto types = longProperty(display, window, windowType, XA_ATOM);
        // A window without a type counts as normal. Otherwise the first entry decides, as the list
        // is in order of preference: dialog followed by normal is not normal.
        result.isNormal = types.empty() || types.front() == normalType;
        for (unsigned long atom : longProperty(display, window, state, XA_ATOM))
            result.skipsTaskbar = result.skipsTaskbar || atom == skipTaskbar;
        // An error in any request above means the window went away, so a half-filled description
        // is thrown away.
        if (trap.sync() != Success)
            return std::nullopt;
        return result;
    }

    // Replacing the property with nothing still raises a PropertyNotify, which carries the
    // server's time. XWindowEvent blocks until it comes, so `timeWindow` must have
    // PropertyChangeMask selected first. Events of other windows stay queued.
    Time serverTime()
    {
        XChangeProperty(display, timeWindow, timeProbe, XA_CARDINAL, 32, PropModeReplace, nullptr, 0);
        XEvent event;
        XWindowEvent(display, timeWindow, PropertyChangeMask, &event);
        return event.xproperty.time;
    }

    void take(XEvent& event)
    {
        // The mask on the root reports changes of all its properties, so the others are filtered
        // out here. The active window is read afresh: after two quick changes from A to B to C,
        // both calls may describe C.
        if (event.type == PropertyNotify && event.xproperty.window == root && event.xproperty.atom == activeWindow
            && handler) {
            if (const auto window = describe(activeId()))
                handler(*window);
        }
    }
};

X11DesktopWindows::X11DesktopWindows() : m_connection(std::make_unique<Connection>())
{
    Connection& c = *m_connection;
    if (!c.display)
        return;
    Display* d = c.display;
    c.root = DefaultRootWindow(d);
    c.activeWindow = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    c.windowType = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
    c.normalType = XInternAtom(d, "_NET_WM_WINDOW_TYPE_NORMAL", False);
    c.state = XInternAtom(d, "_NET_WM_STATE", False);
    c.skipTaskbar = XInternAtom(d, "_NET_WM_STATE_SKIP_TASKBAR", False);
    c.pid = XInternAtom(d, "_NET_WM_PID", False);
    c.timeProbe = XInternAtom(d, "_KORVEL_TIME", False);
    int event = 0, error = 0, major = 0, minor = 0;
    c.hasXTest = XTestQueryExtension(d, &event, &error, &major, &minor);
    c.timeWindow = XCreateSimpleWindow(d, c.root, -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(d, c.timeWindow, PropertyChangeMask);
    // Sets only this connection's mask on the root; what other clients selected there stays.
    XSelectInput(d, c.root, PropertyChangeMask);
    // Xlib buffers requests. Without the flush the watch could wait for events the server was
    // never asked to send.
    XFlush(d);
    c.events.watch();
}

// Defined here because the header knows `Connection` only as an incomplete type.
X11DesktopWindows::~X11DesktopWindows() = default;

std::optional<DesktopWindow> X11DesktopWindows::activeWindow() const
{
    if (!m_connection->display)
        return std::nullopt;
    auto window = m_connection->describe(m_connection->activeId());
    // Queued, so the activation handler does not run inside this call.
    m_connection->events.drainLater();
    return window;
}

std::uint64_t X11DesktopWindows::focusedWindow() const
{
    Connection& c = *m_connection;
    if (!c.display)
        return 0;
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(c.display, &focus, &revertTo);
    c.events.drainLater();
    // None and PointerRoot are special values, not windows, so both become 0.
    return focus == None || focus == PointerRoot ? 0 : std::uint64_t(focus);
}

void X11DesktopWindows::setActivationHandler(std::function<void(const DesktopWindow&)> handler)
{
    // Needs no display check: `m_connection` exists even when no display could be opened.
    m_connection->handler = std::move(handler);
}

bool X11DesktopWindows::exists(std::uint64_t window) const
{
    Connection& c = *m_connection;
    if (!c.display || window == 0)
        return false;
    X11ErrorTrap trap(c.display);
    XWindowAttributes attributes;
    const Status status = XGetWindowAttributes(c.display, Window(window), &attributes);
    // A missing window shows as a zero status and a BadWindow error, and the trap keeps that error
    // from ending the process.
    const bool found = trap.sync() == Success && status != 0;
    c.events.drainLater();
    return found;
}

bool X11DesktopWindows::activate(std::uint64_t window)
{
    Connection& c = *m_connection;
    if (!c.display || !exists(window))
        return false;
    XEvent event{};
    // The message that EWMH defines for activation. It goes to the root and carries the window
    // only as data, so a window that vanishes after the check raises no X error here.
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(window);
    event.xclient.message_type = c.activeWindow;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // source: a pager, which window managers obey without focus-stealing checks
    event.xclient.data.l[1] = long(c.serverTime());
    // The sender's own active window; 0 names none.
    event.xclient.data.l[2] = 0;
    // This mask delivers the event to the window manager, which selects it on the root. A nonzero
    // result means only that the event was sent, not that the window became active.
    const Status sent = XSendEvent(c.display, c.root, False, SubstructureRedirectMask | SubstructureNotifyMask,
                                   &event);
    XFlush(c.display);
    c.events.drainLater();
    return sent != 0;
}

bool X11DesktopWindows::modifierKeysHeld() const
{
    Connection& c = *m_connection;
    if (!c.display)
        return false;
    Window rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(c.display, c.root, &rootReturn, &child, &rootX, &rootY, &x, &y, &mask);
    c.events.drainLater();
    // Lock keys do not count: Shift with Caps Lock gives 3, and 3 & 77 is 1, so held; Caps Lock
    // alone gives 2, and 2 & 77 is 0.
    return (mask & (ShiftMask | ControlMask | Mod1Mask | Mod4Mask)) != 0;
}

bool X11DesktopWindows::sendPasteKey(std::uint64_t window, bool withShift)
{
    Connection& c = *m_connection;
    if (!c.display || !c.hasXTest)
        return false;
    const KeyCode control = XKeysymToKeycode(c.display, XK_Control_L);
    const KeyCode shift = XKeysymToKeycode(c.display, XK_Shift_L);
    const KeyCode v = XKeysymToKeycode(c.display, XK_v);
    // A keycode of 0 means no key types that symbol. Checked before the first press, so no
    // modifier is left down by giving up halfway.
    if (!control || !v || (withShift && !shift))
        return false;
    // XTEST input goes to whichever window has the focus, so look once more right before.
    const Window focused = c.activeId();
    // Queued before the comparison, so the early return is covered too.
    c.events.drainLater();
    if (focused != Window(window))
        return false;
    // Modifiers go down before V and come up after it, in reverse order, so each press has its
    // release. The last argument is a delay, and CurrentTime is 0: none.
    XTestFakeKeyEvent(c.display, control, True, CurrentTime);
    if (withShift)
        XTestFakeKeyEvent(c.display, shift, True, CurrentTime);
    XTestFakeKeyEvent(c.display, v, True, CurrentTime);
    XTestFakeKeyEvent(c.display, v, False, CurrentTime);
    if (withShift)
        XTestFakeKeyEvent(c.display, shift, False, CurrentTime);
    XTestFakeKeyEvent(c.display, control, False, CurrentTime);
    XFlush(c.display);
    return true;
}

} // namespace korvel
