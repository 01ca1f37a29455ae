#include "tests/Platform/DisplayServer/X11Inspection.h"

#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace korvel::test {

namespace {
Display* display()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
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
    XRectangle* rects = XShapeGetRectangles(d, Window(window.winId()), ShapeInput, &count, &ordering);
    for (int i = 0; i < count; ++i)
        result.append(QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height));
    if (rects)
        XFree(rects);
    return result;
}

QRect frameOnScreen(const QWindow& window)
{
    Display* d = display();
    if (!d)
        return {};
    XSync(d, False);
    Window frame = Window(window.winId());
    for (;;) {
        Window root = None, parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, frame, &root, &parent, &children, &count))
            return {};
        if (children)
            XFree(children);
        if (parent == root || parent == None)
            break;
        frame = parent;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, frame, &attributes))
        return {};
    const int border = attributes.border_width;
    return QRect(attributes.x, attributes.y, attributes.width + 2 * border, attributes.height + 2 * border);
}

QStringList netWmState(const QWindow& window)
{
    QStringList result;
    Display* d = display();
    if (!d)
        return result;
    XSync(d, False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, Window(window.winId()), XInternAtom(d, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM,
                           &type, &format, &items, &after, &data)
            == Success
        && data) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < items; ++i) {
            char* name = XGetAtomName(d, atoms[i]);
            result << QString::fromLatin1(name);
            XFree(name);
        }
    }
    if (data)
        XFree(data);
    return result;
}

std::shared_ptr<void> grabPointerAsAnotherClient()
{
    Display* other = XOpenDisplay(nullptr);
    if (!other)
        return nullptr;
    const unsigned int events = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    if (XGrabPointer(other, DefaultRootWindow(other), False, events, GrabModeAsync, GrabModeAsync, None, None,
                     CurrentTime)
        != GrabSuccess) {
        XCloseDisplay(other);
        return nullptr;
    }
    XSync(other, False);
    return std::shared_ptr<void>(other, [](void* display) { XCloseDisplay(static_cast<Display*>(display)); });
}

} // namespace korvel::test
