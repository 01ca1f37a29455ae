#include "Platform/DisplayServer/X11DisplayServer.h"

#include "Platform/DisplayServer/DevicePixelMap.h"
#include "Platform/DisplayServer/DisplayKey.h"
#include "Platform/DisplayServer/X11PointerWatch.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {
// Named before Xlib, whose macro `Expose` hides Qt's enumerator.
constexpr QEvent::Type kQtExposeEvent = QEvent::Expose;
} // namespace

#include "Platform/DesktopInput/X11Display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>
#include <X11/extensions/shape.h>

#include <optional>
#include <vector>

namespace korvel {

namespace {

// Qt's own Xlib display: requests about Qt's windows go on its connection, in order with Qt's.
Display* qtDisplay()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// Resizes the rail window by a pixel and back each time it comes on screen in a new frame.
// The window manager frames the window anew at every map (its first, and again when a window
// manager starts, restarts or is replaced) and sizes that frame before mapping it; xcompmgr
// makes a shadow at that size, before it has read the frame's visual, takes the frame for
// opaque, and drops the shadow only when the frame's size changes. After the map it knows the
// frame is translucent and makes none again. Without this, the shadow of the whole window
// darkens everything behind its transparent part until the compositor restarts.
class RailShadowReset final : public QObject {
public:
    static constexpr char kName[] = "korvelRailShadowReset";

    explicit RailShadowReset(QWindow& window) : QObject(&window), m_window(window)
    {
        setObjectName(QLatin1String(kName));
        m_retry.setSingleShot(true);
        m_retry.setInterval(kRetryMilliseconds);
        connect(&m_retry, &QTimer::timeout, this, &RailShadowReset::resize);
        window.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            resized();
        if (event->type() != kQtExposeEvent)
            return false;
        // Unmapped (as reparenting into a new frame does first): the next exposure is a new frame.
        if (!m_window.isExposed()) {
            m_resetID = 0;
            stop();
            return false;
        }
        if (m_window.winId() == m_resetID)
            return false;
        m_resetID = m_window.winId();
        if (m_size.isEmpty())
            m_size = deviceSize();
        start();
        return false;
    }

private:
    static constexpr int kTries = 12;
    static constexpr int kRetryMilliseconds = 250;

    QSize deviceSize() const { return m_window.size() * m_window.devicePixelRatio(); }

    void start()
    {
        m_triesLeft = kTries;
        resize();
    }

    void stop()
    {
        m_triesLeft = 0;
        m_retry.stop();
    }

    // Back at its size, the reset is done. A pixel short, a window manager applied the shrink
    // without the size back: it dropped that request (one that replaced another, still taking
    // the window over) or went away between the two. The reset then goes again, also when the
    // shrink comes after the reset ended. Any other size is one the application or a window
    // manager gave the window, which the reset keeps from then on.
    void resized()
    {
        const QSize size = deviceSize();
        if (size == m_size) {
            stop();
        } else if (size != m_size - QSize(0, 1)) {
            m_size = size;
            stop();
        } else if (m_triesLeft == 0) {
            start();
        }
    }

    // Until the window is back at its size, it goes again: the window manager may not have
    // applied either request, and a change of size reaches Qt only when it outlasts the events
    // read with it.
    void resize()
    {
        Display* display = qtDisplay();
        if (!display || m_size.height() < 2 || m_triesLeft <= 0 || !m_window.isExposed())
            return;
        --m_triesLeft;
        const Window id = Window(m_window.winId());
        XResizeWindow(display, id, unsigned(m_size.width()), unsigned(m_size.height() - 1));
        XResizeWindow(display, id, unsigned(m_size.width()), unsigned(m_size.height()));
        XFlush(display);
        if (m_triesLeft > 0)
            m_retry.start();
    }

    QWindow& m_window;
    WId m_resetID = 0;   // the native window reset since it last came on screen
    QSize m_size;        // the window's size in device pixels, which the reset gives back
    int m_triesLeft = 0; // while the reset waits for the window manager to apply it
    QTimer m_retry;
};

} // namespace

struct X11DisplayServer::Connection {
    Display* display = nullptr; // for questions asked on the main thread
    Window root = 0;
    bool hasScreenSaver = false;
    bool hasDpms = false;
    bool hasRandr = false;
    std::unique_ptr<X11PointerWatch> watch;
    std::function<void(PointerEventType)> handler;
    // The pointer as the watch saw it while that turn's events are delivered: the handlers'
    // own questions about the pointer then cost no round trip.
    std::optional<PointerTurn> delivered;

    ~Connection()
    {
        watch.reset();
        if (display)
            XCloseDisplay(display);
    }

    PointerTurn pointer() const { return delivered ? *delivered : queryPointer(display, root); }

    void deliver(const PointerTurn& turn)
    {
        delivered = turn;
        for (std::size_t i = 0; i < kPointerDeliveryOrder.size(); ++i) {
            if (!turn.kinds[i] || !handler)
                continue;
            PointerEventType type = kPointerDeliveryOrder[i];
            if (type == PointerEventType::mouseMoved) {
                if (turn.buttons & Button1Mask)
                    type = PointerEventType::leftMouseDragged;
                else if (turn.buttons & Button3Mask)
                    type = PointerEventType::rightMouseDragged;
            }
            handler(type);
        }
        delivered.reset();
    }
};

std::unique_ptr<X11DisplayServer> X11DisplayServer::open()
{
    Display* display = openXcbDisplay();
    if (!display)
        return nullptr;
    auto connection = std::make_unique<Connection>();
    connection->display = display;
    connection->root = DefaultRootWindow(display);

    Connection* raw = connection.get();
    connection->watch = X11PointerWatch::start([raw](const PointerTurn& turn) { raw->deliver(turn); });
    int event = 0, error = 0;
    connection->hasScreenSaver = XScreenSaverQueryExtension(display, &event, &error);
    connection->hasDpms = DPMSQueryExtension(display, &event, &error) && DPMSCapable(display);
    connection->hasRandr = XRRQueryExtension(display, &event, &error);
    return std::unique_ptr<X11DisplayServer>(new X11DisplayServer(std::move(connection)));
}

X11DisplayServer::X11DisplayServer(std::unique_ptr<Connection> connection) : m_connection(std::move(connection)) {}

X11DisplayServer::~X11DisplayServer() = default;

QStringList X11DisplayServer::missingCapabilities() const
{
    QStringList missing;
    if (!m_connection->watch)
        missing << QStringLiteral("global pointer (XInput2)");
    if (!m_connection->hasScreenSaver)
        missing << QStringLiteral("input idle time (XScreenSaver)");
    return missing;
}

void X11DisplayServer::setPointerHandler(std::function<void(PointerEventType)> handler)
{
    m_connection->handler = std::move(handler);
}

void X11DisplayServer::setPointerQuietRegion(const QRegion& region)
{
    if (m_connection->watch)
        m_connection->watch->setQuietRegion(DevicePixelMap::ofApplication().toDevicePixels(region));
}

bool X11DisplayServer::isMouseButtonPressed() const
{
    return m_connection->pointer().holdsButton();
}

std::optional<std::uint32_t> X11DisplayServer::pointerPressTime() const
{
    const auto& delivered = m_connection->delivered;
    if (!delivered || delivered->pressTime == 0)
        return std::nullopt;
    return std::uint32_t(delivered->pressTime);
}

QPointF X11DisplayServer::pointerLocation() const
{
    return DevicePixelMap::ofApplication().toLogical(m_connection->pointer().root);
}

void X11DisplayServer::prepareRailWindow(QWindow& window)
{
    QtDisplayServer::prepareRailWindow(window);
    Display* display = qtDisplay();
    if (!display)
        return;
    const Window id = Window(window.winId());
    Atom states[] = {XInternAtom(display, "_NET_WM_STATE_STICKY", False),
                     XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False),
                     XInternAtom(display, "_NET_WM_STATE_SKIP_PAGER", False),
                     XInternAtom(display, "_NET_WM_STATE_ABOVE", False)};
    XChangeProperty(display, id, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states), int(std::size(states)));
    long everyDesktop = 0xFFFFFFFF;
    XChangeProperty(display, id, XInternAtom(display, "_NET_WM_DESKTOP", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&everyDesktop), 1);
    // Compositors draw their shadow around the window's whole rectangle, most of which is
    // transparent: picom and compton leave it out for this hint, xcompmgr after a reset.
    long noShadow = 0;
    XChangeProperty(display, id, XInternAtom(display, "_COMPTON_SHADOW", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&noShadow), 1);
    XFlush(display);
    if (!window.findChild<QObject*>(QLatin1String(RailShadowReset::kName), Qt::FindDirectChildrenOnly))
        new RailShadowReset(window);
}

void X11DisplayServer::setAcceptsPointer(QWindow& window, const QRegion& where)
{
    Display* display = qtDisplay();
    if (!display)
        return;
    const Window id = Window(window.winId());
    // The whole window clears the input shape, so the region follows the window's size.
    if ((QRegion(QRect(QPoint(), window.size())) - where).isEmpty()) {
        XShapeCombineMask(display, id, ShapeInput, 0, 0, None, ShapeSet);
    } else {
        std::vector<XRectangle> rectangles;
        for (const QRect& rect : windowDevicePixels(where, window.devicePixelRatio()))
            rectangles.push_back({short(rect.x()), short(rect.y()), ushort(rect.width()), ushort(rect.height())});
        XShapeCombineRectangles(display, id, ShapeInput, 0, 0, rectangles.data(), int(rectangles.size()), ShapeSet,
                                Unsorted);
    }
    XFlush(display);
}

void X11DisplayServer::setAcceptsKeyboard(QWindow& window, bool accepts)
{
    // Qt writes WM_HINTS' input field; the round trip makes sure the window manager reads the
    // new value before an activation request sent on another connection.
    QtDisplayServer::setAcceptsKeyboard(window, accepts);
    if (Display* display = qtDisplay())
        XSync(display, False);
}

std::optional<Duration> X11DisplayServer::inputIdleTime() const
{
    if (!m_connection->hasScreenSaver)
        return std::nullopt;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info)
        return std::nullopt;
    std::optional<Duration> idle;
    if (XScreenSaverQueryInfo(m_connection->display, m_connection->root, info))
        idle = std::chrono::milliseconds(info->idle);
    XFree(info);
    return idle;
}

bool X11DisplayServer::isDisplayAsleep(const QString&) const
{
    // DPMS powers every monitor of the X screen together.
    if (!m_connection->hasDpms)
        return false;
    CARD16 level = DPMSModeOn;
    BOOL enabled = False;
    const bool known = DPMSInfo(m_connection->display, &level, &enabled);
    if (!known)
        return false;
    return enabled && level != DPMSModeOn;
}

QString X11DisplayServer::keyOf(const QScreen& screen) const
{
    if (m_connection->hasRandr) {
        Display* display = m_connection->display;
        QByteArray edid;
        if (XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, m_connection->root)) {
            const Atom edidAtom = XInternAtom(display, RR_PROPERTY_RANDR_EDID, True);
            for (int i = 0; i < resources->noutput && edidAtom != None && edid.isEmpty(); ++i) {
                XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i]);
                if (!output)
                    continue;
                if (QString::fromUtf8(output->name, output->nameLen) == screen.name()) {
                    unsigned char* data = nullptr;
                    Atom type = None;
                    int format = 0;
                    unsigned long items = 0, after = 0;
                    if (XRRGetOutputProperty(display, resources->outputs[i], edidAtom, 0, 256, False, False,
                                             AnyPropertyType, &type, &format, &items, &after, &data)
                            == Success
                        && format == 8 && data)
                        edid = QByteArray(reinterpret_cast<const char*>(data), int(items));
                    if (data)
                        XFree(data);
                }
                XRRFreeOutputInfo(output);
            }
            XRRFreeScreenResources(resources);
        }
        const QString key = displayKeyFromEdid(edid, screen.name());
        if (!key.isEmpty())
            return key;
    }
    return QtDisplayServer::keyOf(screen);
}

std::unique_ptr<DisplayServer> displayServerForThisSession()
{
    if (auto x11 = X11DisplayServer::open())
        return x11;
    return std::make_unique<QtDisplayServer>();
}

} // namespace korvel
