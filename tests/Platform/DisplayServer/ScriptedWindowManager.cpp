/*
 * Runs a small window manager inside the test process, which replaces the one running and lets the
 * test's answer function decide on resizes. replaceRunning takes the WM_S0 selection, waits for
 * the old manager to go, claims the root's redirection and frames the windows on screen. From then
 * on a socket notifier in the Qt event loop passes each X event through handlePending to the
 * framing or resizing code. Losing the selection makes it give up the screen in turn.
 */
#include "tests/Platform/DisplayServer/ScriptedWindowManager.h"

#include "tests/support/TestSupport.h"

#include <QSocketNotifier>

#include <map>

#include <X11/Xlib.h>

namespace korvel::test {

namespace {
// Set by the error handler while the root window's redirection is asked for.
bool g_refused = false;
// An Xlib error handler gets no user data, so the result travels through the global. Installing it
// also replaces the default handler, which would end the process on the first refusal.
int noteRefusal(Display*, XErrorEvent*)
{
    g_refused = true;
    return 0;
}
} // namespace

struct ScriptedWindowManager::Connection {
    Display* display = nullptr;
    Window root = 0;
    Window owner = 0; // holds WM_S0
    Answer answer;
    std::map<Window, Window> frames; // client → frame
    std::unique_ptr<QSocketNotifier> notifier;

    ~Connection()
    {
        // Goes before the connection, so it never watches a closed socket.
        notifier.reset();
        // Closing destroys the frames; the server puts their windows back on the root (save-set).
        if (display)
            XCloseDisplay(display);
    }

    // Puts a top-level window into a frame of its own size. Windows already framed, already gone,
    // or marked override-redirect, such as menus, are left alone. Redirection is selected on the
    // frame before the window moves in, so later requests of the window still come here and not
    // straight to the server.
    void frame(Window client)
    {
        XWindowAttributes attributes;
        if (frames.count(client) || !XGetWindowAttributes(display, client, &attributes) || attributes.override_redirect)
            return;
        const Window frame = XCreateSimpleWindow(display, root, attributes.x, attributes.y, unsigned(attributes.width),
                                                 unsigned(attributes.height), 0, 0, 0);
        XSelectInput(display, frame, SubstructureRedirectMask | SubstructureNotifyMask);
        XAddToSaveSet(display, client);
        XReparentWindow(display, client, frame, 0, 0);
        XMapWindow(display, frame);
        XMapWindow(display, client);
        frames[client] = frame;
    }

    // Settles a request to move or resize. A dimension not in the mask keeps its present value: a
    // 300x200 window asking only for width 400 is put to the answer as 400x200. A refusal drops
    // the whole request, position included. A request that keeps the size is not put to the
    // answer.
    void configure(const XConfigureRequestEvent& request)
    {
        const auto framed = frames.find(request.window);
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, request.window, &attributes))
            return;
        const QSize requested(request.value_mask & CWWidth ? request.width : attributes.width,
                              request.value_mask & CWHeight ? request.height : attributes.height);
        if (requested != QSize(attributes.width, attributes.height) && !answer(requested))
            return;
        if (framed == frames.end()) {
            XWindowChanges changes{request.x, request.y, request.width, request.height, request.border_width,
                                   request.above, request.detail};
            XConfigureWindow(display, request.window, unsigned(request.value_mask), &changes);
            return;
        }
        // Frame and window take the same size; position and stacking requests of a framed window
        // are not applied.
        XResizeWindow(display, framed->second, unsigned(requested.width()), unsigned(requested.height()));
        XResizeWindow(display, request.window, unsigned(requested.width()), unsigned(requested.height()));
    }

    // Lets go of the screen for the one that took the selection: closing the connection destroys
    // the frames, and the server puts the windows in them back on the root.
    void letGo()
    {
        // Only disabled, not destroyed, because this can run inside the notifier's own signal. The
        // null display ends the loop in handlePending and keeps the destructor from closing the
        // connection twice.
        notifier->setEnabled(false);
        XCloseDisplay(display);
        display = nullptr;
        frames.clear();
    }

    void handle(const XEvent& event)
    {
        if (event.type == SelectionClear) {
            letGo();
        } else if (event.type == MapRequest) {
            // A parent other than the root means the window already sits in a frame and is only
            // asking to be shown again.
            if (event.xmaprequest.parent == root)
                frame(event.xmaprequest.window);
            else
                XMapWindow(display, event.xmaprequest.window);
        } else if (event.type == ConfigureRequest) {
            configure(event.xconfigurerequest);
        } else if (event.type == DestroyNotify) {
            // Destroyed frames are reported too, but the map is keyed by client, so they are not
            // found.
            const auto framed = frames.find(event.xdestroywindow.window);
            if (framed != frames.end()) {
                XDestroyWindow(display, framed->second);
                frames.erase(framed);
            }
        }
    }

    void handlePending()
    {
        // Runs until Xlib's queue is empty, since events already read from the socket would not
        // wake the notifier again. The display is checked each round because handling an event may
        // close it.
        while (display && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            handle(event);
        }
        if (display)
            XFlush(display);
    }
};

// Gives null when no display opens, the selection is not obtained, or the old manager does not let
// go in time. The timeout applies to each of the two waits separately.
std::unique_ptr<ScriptedWindowManager> ScriptedWindowManager::replaceRunning(Answer answer, int timeoutMs)
{
    auto connection = std::make_unique<Connection>();
    Display* display = connection->display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    connection->answer = std::move(answer);
    const Window root = connection->root = DefaultRootWindow(display);
    const Atom selection = XInternAtom(display, "WM_S0", False);
    // The running one lets go of the screen when it loses the selection, and its window goes.
    const Window running = XGetSelectionOwner(display, selection);
    // Selected before the selection is taken, or the old window could vanish unnoticed and the
    // wait would run out.
    if (running != None)
        XSelectInput(display, running, StructureNotifyMask);
    connection->owner = XCreateSimpleWindow(display, root, -1, -1, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, selection, connection->owner, CurrentTime);
    XEvent gone;
    if (XGetSelectionOwner(display, selection) != connection->owner
        || (running != None
            && !pumpUntil([&] { return XCheckTypedWindowEvent(display, running, DestroyNotify, &gone); }, timeoutMs)))
        return nullptr;
    // The old one's redirection of the root ends once the server has closed its connection.
    XErrorHandler previous = XSetErrorHandler(noteRefusal);
    // The server lets only one client redirect the root and refuses others with an error, so the
    // request is repeated until one passes. The sync brings the error in before the flag is read.
    const bool redirected = pumpUntil([&] {
        g_refused = false;
        XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
        XSync(display, False);
        return !g_refused;
    }, timeoutMs);
    XSetErrorHandler(previous);
    if (!redirected)
        return nullptr;

    // Frames anew each window on screen, as a window manager that starts does.
    Window unused = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &unused, &unused, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (children[i] != connection->owner && XGetWindowAttributes(display, children[i], &attributes)
                && attributes.map_state == IsViewable)
                connection->frame(children[i]);
        }
        if (children)
            XFree(children);
    }
    // The pointer stays valid when the unique_ptr moves into the result, and the connection owns
    // the notifier, so the lambda is not called after the connection is gone.
    Connection* raw = connection.get();
    raw->notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(display), QSocketNotifier::Read);
    QObject::connect(raw->notifier.get(), &QSocketNotifier::activated, [raw] { raw->handlePending(); });
    // Events that arrived during the setup may already be in Xlib's queue, where the notifier
    // cannot see them.
    raw->handlePending();
    return std::unique_ptr<ScriptedWindowManager>(new ScriptedWindowManager(std::move(connection)));
}

ScriptedWindowManager::ScriptedWindowManager(std::unique_ptr<Connection> connection)
    : m_connection(std::move(connection))
{
}

// Defined here because destroying the connection needs its complete type.
ScriptedWindowManager::~ScriptedWindowManager() = default;

} // namespace korvel::test
