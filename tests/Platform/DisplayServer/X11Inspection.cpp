/*
 * Asks the X server directly, over the connection Qt already has, what it holds for a window, so a
 * test sees the server's state and not Qt's copy of it. The readers fetch that connection through
 * display() and return an empty result when there is none. Requests made earlier on a connection
 * must reach the server before the answer counts, hence the syncs. The window manager round trip
 * is built from writing one name and reading another while events are pumped. Acting as another
 * client takes a separate connection, opened and closed here.
 */
#include "tests/Platform/DisplayServer/X11Inspection.h"

#include "tests/support/TestSupport.h"

#include <QGuiApplication>

#include <functional>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

namespace korvel::test {

namespace {
// Null when the application does not run on Qt's X11 platform. The connection stays Qt's: callers
// use it but must not close it.
Display* display()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// Hands the items of the window's property `name` of `type` (up to `length` 32-bit units) to
// `take`, after a round trip that has the server handle every request before it.
void readProperty(Display* d, Window window, const char* name, Atom type, long length,
                  const std::function<void(const unsigned char*, unsigned long)>& take)
{
    XSync(d, False);
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // A missing property leaves `data` null, so `take` is not called; one of another type arrives
    // with zero items. A value longer than `length` is cut there: 64 units hold 64 atoms, 1024
    // units hold 4096 bytes of text.
    if (XGetWindowProperty(d, window, XInternAtom(d, name, False), 0, length, False, type, &actualType, &format, &items,
                           &after, &data)
            == Success
        && data)
        take(data, items);
    if (data)
        XFree(data);
}

// The window's ancestor just below the root (the window manager's frame, or itself); 0 when
// the server does not know it.
Window outermost(Display* d, Window window)
{
    // Climbs one parent per pass. For a client inside a frame, the first pass finds the frame as
    // parent and the second finds the root above the frame, so the frame is returned.
    for (;;) {
        Window root = None, parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, window, &root, &parent, &children, &count))
            return 0;
        // Only the parent matters here, but Xlib allocates the child list on each query, so it is
        // freed before climbing on.
        if (children)
            XFree(children);
        if (parent == root || parent == None)
            return window;
        window = parent;
    }
}
} // namespace

QList<QRect> inputShape(const QWindow& window)
{
    QList<QRect> result;
    Display* d = display();
    if (!d)
        return result;
    XSync(d, False);
    int count = 0, ordering = 0;
    // The rectangles are relative to the window's own origin, in device pixels. An empty input
    // region gives a count of 0, and so the same empty list as a missing connection.
    XRectangle* rects = XShapeGetRectangles(d, Window(window.winId()), ShapeInput, &count, &ordering);
    for (int i = 0; i < count; ++i)
        result.append(QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height));
    if (rects)
        XFree(rects);
    return result;
}

QSize sizeOnServer(const QWindow& window)
{
    Display* d = display();
    XWindowAttributes attributes;
    // On failure the result is a default QSize, which is invalid (-1 by -1) and so cannot be
    // mistaken for a real size.
    if (!d || !XGetWindowAttributes(d, Window(window.winId()), &attributes))
        return {};
    return QSize(attributes.width, attributes.height);
}

QRect frameOnScreen(const QWindow& window)
{
    Display* d = display();
    if (!d)
        return {};
    XSync(d, False);
    const Window frame = outermost(d, Window(window.winId()));
    if (!frame)
        return {};
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, frame, &attributes))
        return {};
    // The position is relative to the parent, which is the root for this ancestor, and names the
    // outer corner of the border. The width and height leave the border out, so it is added on
    // both sides: 100 wide with a border of 2 covers 104.
    const int border = attributes.border_width;
    return QRect(attributes.x, attributes.y, attributes.width + 2 * border, attributes.height + 2 * border);
}

QStringList namesAbove(const QWindow& window)
{
    QStringList names;
    Display* d = display();
    if (!d)
        return names;
    XSync(d, False);
    const Window top = outermost(d, Window(window.winId()));
    if (!top)
        return names;
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return names;
    bool above = false;
    for (unsigned int i = 0; i < count; ++i) { // bottom to top
        XWindowAttributes attributes;
        // `above` is tested before the end of the loop updates it, so the window's own ancestor is
        // not listed, and children below it cost no round trip. A child that has vanished since
        // the query fails the attributes call and is passed over.
        if (above && XGetWindowAttributes(d, children[i], &attributes) && attributes.map_state == IsViewable) {
            char* name = nullptr;
            // A child without a name still adds an empty string, so the list keeps one entry for
            // each viewable window above.
            XFetchName(d, children[i], &name);
            names << QString::fromUtf8(name ? name : "");
            if (name)
                XFree(name);
        }
        above = above || children[i] == top;
    }
    if (children)
        XFree(children);
    return names;
}

QStringList netWmState(const QWindow& window)
{
    QStringList result;
    Display* d = display();
    if (!d)
        return result;
    readProperty(d, Window(window.winId()), "_NET_WM_STATE", XA_ATOM, 64, [&](const unsigned char* data, unsigned long items) {
        // Xlib hands over 32-bit items as an array of longs, whatever the width of a long, which
        // is why the data can be read as Atom directly.
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < items; ++i) {
            char* name = XGetAtomName(d, atoms[i]);
            result << QString::fromLatin1(name);
            XFree(name);
        }
    });
    return result;
}

void setWindowName(const QWindow& window, const QString& name)
{
    Display* d = display();
    if (!d)
        return;
    const QByteArray bytes = name.toUtf8();
    XChangeProperty(d, Window(window.winId()), XInternAtom(d, "_NET_WM_NAME", False),
                    XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()));
    // No reply is awaited, so without the flush the change could sit in Xlib's output buffer while
    // the test waits for its effect.
    XFlush(d);
}

QString visibleWindowName(const QWindow& window)
{
    QString name;
    if (Display* d = display()) {
        // The text has 8-bit items, so the item count passed on is its length in bytes.
        readProperty(d, Window(window.winId()), "_NET_WM_VISIBLE_NAME", XInternAtom(d, "UTF8_STRING", False), 1024,
                     [&name](const unsigned char* data, unsigned long items) {
                         name = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(items));
                     });
    }
    return name;
}

bool windowManagerRoundTrip(const QWindow& managed, int timeoutMs)
{
    // The number makes each title new, so the answer to an earlier turn cannot end a later wait: a
    // window titled "App" goes through "App 0", "App 1" and "App 2". The last one stays on the
    // server afterwards.
    for (int turn = 0; turn < 3; ++turn) {
        const QString title = QStringLiteral("%1 %2").arg(managed.title()).arg(turn);
        setWindowName(managed, title);
        // Comparing only the start lets the window manager append something to the name it shows.
        // Each turn gets the full `timeoutMs`, so the whole call may take up to three times as
        // long.
        if (!pumpUntil([&] { return visibleWindowName(managed).startsWith(title); }, timeoutMs))
            return false;
    }
    return true;
}

std::shared_ptr<void> grabPointerAsAnotherClient()
{
    Display* other = XOpenDisplay(nullptr);
    if (!other)
        return nullptr;
    const unsigned int events = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    // Passing False for owner events reports the pointer's events to the grabbing client alone.
    // The asynchronous modes keep events flowing during the grab instead of freezing them.
    if (XGrabPointer(other, DefaultRootWindow(other), False, events, GrabModeAsync, GrabModeAsync, None, None,
                     CurrentTime)
        != GrabSuccess) {
        XCloseDisplay(other);
        return nullptr;
    }
    XSync(other, False);
    // The grab ends before the release returns: a closed connection's grab lasts until the
    // server gets round to the closing, and the next test's pointer would still go to it.
    return std::shared_ptr<void>(other, [](void* display) {
        XUngrabPointer(static_cast<Display*>(display), CurrentTime);
        XSync(static_cast<Display*>(display), False);
        XCloseDisplay(static_cast<Display*>(display));
    });
}

void movePointerAsAnotherClient(const QList<QPoint>& positions)
{
    Display* other = XOpenDisplay(nullptr);
    if (!other)
        return;
    for (const QPoint& position : positions) {
        // Screen -1 means the one the pointer is on, and CurrentTime, which is 0, stands here as a
        // delay of no milliseconds.
        XTestFakeMotionEvent(other, -1, position.x(), position.y(), CurrentTime);
        XSync(other, False);
    }
    XCloseDisplay(other);
}

} // namespace korvel::test
