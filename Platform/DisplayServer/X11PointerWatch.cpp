#include "Platform/DisplayServer/X11PointerWatch.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/shape.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <optional>

namespace korvel {

namespace {

// How often in a second the edge windows are raised again over a window that came above them,
// so a client that keeps its own window on top the same way cannot make the two raise each
// other without end.
constexpr int kRaisesPerSecond = 10;
// While a button is held another application may grab the pointer for a drag, and then no
// raw motion reaches us: the pointer is asked where it is this often instead.
constexpr int kHeldPollMilliseconds = 50;

std::size_t slotOf(PointerEventType type)
{
    for (std::size_t i = 0; i < kPointerDeliveryOrder.size(); ++i) {
        if (kPointerDeliveryOrder[i] == type)
            return i;
    }
    return kPointerDeliveryOrder.size();
}

const std::size_t kMoveSlot = slotOf(PointerEventType::mouseMoved);

} // namespace

bool PointerTurn::holdsButton() const
{
    return (buttons & (Button1Mask | Button2Mask | Button3Mask)) != 0;
}

bool PointerTurn::hasPressOrRelease() const
{
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i] && i != kMoveSlot)
            return true;
    }
    return false;
}

PointerTurn queryPointer(Display* display, Window root)
{
    Window rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(display, root, &rootReturn, &child, &rootX, &rootY, &x, &y, &mask);
    PointerTurn turn;
    turn.root = QPoint(rootX, rootY);
    turn.buttons = mask;
    return turn;
}

bool reportsPointerTurn(const PointerTurn& turn, const QRegion& quiet, bool lastReportedQuiet)
{
    if (turn.hasPressOrRelease() || turn.holdsButton())
        return true;
    return !(lastReportedQuiet && quiet.contains(turn.root));
}

void queuePointerTurn(std::vector<PointerTurn>& pending, const PointerTurn& turn)
{
    if (!turn.hasPressOrRelease() && !pending.empty() && pending.back().buttons == turn.buttons) {
        PointerTurn& last = pending.back();
        last.kinds[kMoveSlot] = last.kinds[kMoveSlot] || turn.kinds[kMoveSlot];
        last.root = turn.root;
        return;
    }
    pending.push_back(turn);
}

struct X11PointerWatch::Shared {
    Display* display = nullptr;
    Window root = 0;
    int xinputOpcode = -1;
    bool hasShape = false;
    int wakeFd = -1;
    std::atomic<bool> stopping{false};

    // Input-only windows over the root window outside the quiet region: mapped while the
    // watch is armed (moves not selected), they report the pointer's arrival.
    std::vector<Window> edges;
    bool armed = false;
    std::chrono::steady_clock::time_point raisesSince;
    int raises = 0;

    std::mutex mutex; // guards what follows
    QRegion quiet;
    bool quietChanged = false;
    std::vector<PointerTurn> pending;
    bool posted = false;

    ~Shared()
    {
        if (wakeFd >= 0)
            ::close(wakeFd);
        if (display)
            XCloseDisplay(display);
    }

    void wake() const
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wakeFd, &one, sizeof one);
    }

    void clearWake() const
    {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto read = ::read(wakeFd, &count, sizeof count);
    }

    // The quiet region the main thread set since the last call, if it set one.
    bool takeQuiet(QRegion& region)
    {
        std::lock_guard lock(mutex);
        if (!quietChanged)
            return false;
        region = quiet;
        quietChanged = false;
        return true;
    }

    bool isEdge(Window window) const { return std::ranges::find(edges, window) != edges.end(); }

    bool isButtonEvent(const XGenericEventCookie& cookie) const
    {
        if (cookie.type != GenericEvent || cookie.extension != xinputOpcode)
            return false;
        switch (cookie.evtype) {
        case XI_ButtonPress:
        case XI_ButtonRelease:
        case XI_RawButtonPress:
        case XI_RawButtonRelease: return true;
        default: return false;
        }
    }

    // Raw presses and releases always; moves, and the root window's own presses and releases,
    // when asked. A press on the root window that selects the latter gives this connection the
    // implicit grab, whose events are those selected at the press: moves then reach it only
    // when they were selected before it.
    void selectPointer(bool moves) const
    {
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawButtonPress);
        XISetMask(bits, XI_RawButtonRelease);
        if (moves) {
            for (int type : {XI_Motion, XI_RawMotion, XI_ButtonPress, XI_ButtonRelease})
                XISetMask(bits, type);
        }
        XIEventMask mask{XIAllMasterDevices, int(sizeof bits), bits};
        XISelectEvents(display, root, &mask, 1);
    }

    Window createEdge() const
    {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.event_mask = EnterWindowMask;
        const Window edge = XCreateWindow(display, root, 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent,
                                          CWOverrideRedirect | CWEventMask, &attributes);
        XStoreName(display, edge, "korvel rail edge");
        // A press that comes with the pointer's arrival, before the window is gone, waits in
        // this grab and goes to the window beneath (disarm()).
        if (hasShape)
            XGrabButton(display, AnyButton, AnyModifier, edge, False, ButtonPressMask, GrabModeSync, GrabModeAsync,
                        None, None);
        return edge;
    }

    // Lays the (unmapped) edge windows over the root window outside `quiet`.
    void placeEdges(const QRegion& quiet)
    {
        Window rootReturn = 0;
        int x = 0, y = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;
        XGetGeometry(display, root, &rootReturn, &x, &y, &width, &height, &border, &depth);
        const QRegion watched = quiet.isEmpty() ? QRegion() : QRegion(0, 0, int(width), int(height)) - quiet;
        std::size_t count = 0;
        for (const QRect& rect : watched) {
            if (count == edges.size())
                edges.push_back(createEdge());
            XMoveResizeWindow(display, edges[count++], rect.x(), rect.y(), unsigned(rect.width()),
                              unsigned(rect.height()));
        }
        for (; edges.size() > count; edges.pop_back())
            XDestroyWindow(display, edges.back());
    }

    // Stops selecting moves; the edge windows report the pointer's arrival outside the quiet
    // region. They are mapped first, so the pointer gets there either while moves are still
    // selected or into a mapped window, which reports it.
    void arm()
    {
        if (armed)
            return;
        armed = true;
        for (Window edge : edges) {
            if (hasShape)
                XShapeCombineMask(display, edge, ShapeInput, 0, 0, None, ShapeSet);
            XMapRaised(display, edge);
        }
        XSelectInput(display, root, SubstructureNotifyMask);
        selectPointer(false);
        XFlush(display);
    }

    void disarm()
    {
        if (!armed)
            return;
        armed = false;
        selectPointer(true);
        XSelectInput(display, root, NoEventMask);
        // A press an edge window's grab holds is replayed to the window beneath: the edges stop
        // taking the pointer first, and they are unmapped only after the replay, as unmapping
        // ends the grab and drops the press.
        if (hasShape) {
            for (Window edge : edges)
                XShapeCombineRectangles(display, edge, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
        }
        XAllowEvents(display, ReplayPointer, CurrentTime);
        for (Window edge : edges)
            XUnmapWindow(display, edge);
        XFlush(display);
    }

    // Another window came on top: the edges go above it again, a few times a second at most.
    void raiseEdges()
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - raisesSince >= std::chrono::seconds(1)) {
            raisesSince = now;
            raises = 0;
        }
        if (++raises > kRaisesPerSecond)
            return;
        for (Window edge : edges)
            XRaiseWindow(display, edge);
        XFlush(display);
    }

    // Marks what one XInput event adds to a turn.
    void take(const XGenericEventCookie& cookie, PointerTurn& turn) const
    {
        const bool raw = cookie.evtype == XI_RawButtonPress || cookie.evtype == XI_RawButtonRelease;
        switch (cookie.evtype) {
        case XI_Motion:
        case XI_RawMotion: turn.kinds[kMoveSlot] = true; return;
        case XI_ButtonPress:
        case XI_ButtonRelease:
        case XI_RawButtonPress:
        case XI_RawButtonRelease: {
            const int button = raw ? static_cast<XIRawEvent*>(cookie.data)->detail
                                   : static_cast<XIDeviceEvent*>(cookie.data)->detail;
            const bool press = cookie.evtype == XI_ButtonPress || cookie.evtype == XI_RawButtonPress;
            if (press)
                turn.pressTime = raw ? static_cast<XIRawEvent*>(cookie.data)->time
                                     : static_cast<XIDeviceEvent*>(cookie.data)->time;
            if (button == Button1)
                turn.kinds[slotOf(press ? PointerEventType::leftMouseDown : PointerEventType::leftMouseUp)] = true;
            else if (button == Button3)
                turn.kinds[slotOf(press ? PointerEventType::rightMouseDown : PointerEventType::rightMouseUp)] = true;
            return;
        }
        default: return;
        }
    }

    // The edge windows' events: an arrival is a move; a press is replayed beneath; a window
    // mapped or restacked may have come above the edges.
    bool takeEdgeEvent(const XEvent& event, PointerTurn& turn)
    {
        switch (event.type) {
        case EnterNotify:
            if (!isEdge(event.xcrossing.window))
                return false;
            turn.kinds[kMoveSlot] = true;
            return true;
        case ButtonPress:
            if (isEdge(event.xbutton.window))
                disarm();
            return false;
        case MapNotify:
        case ConfigureNotify:
            if (armed && !isEdge(event.type == MapNotify ? event.xmap.window : event.xconfigure.window))
                raiseEdges();
            return false;
        default: return false;
        }
    }

    // Takes the events Xlib already holds, reading nothing from the socket; whether any was
    // one of the pointer's. A press or release that follows a move is left for the next turn,
    // so the move is reported with the buttons held before it, not as a drag; `endedAtButton`
    // says so. With `answeredQuery`, the serial of a query already answered, the events the
    // server sent after that answer, which reading it may have brought in too, are left for a
    // turn of their own: the answer does not show where they put the pointer.
    bool takeQueued(PointerTurn& turn, bool& endedAtButton, unsigned long answeredQuery = 0)
    {
        bool any = false;
        endedAtButton = false;
        while (XEventsQueued(display, QueuedAlready) > 0) {
            XEvent event;
            XPeekEvent(display, &event);
            if (answeredQuery && event.xany.serial >= answeredQuery)
                break;
            if (turn.kinds[kMoveSlot] && isButtonEvent(event.xcookie)) {
                endedAtButton = true;
                break;
            }
            XNextEvent(display, &event);
            XGenericEventCookie& cookie = event.xcookie;
            if (cookie.type != GenericEvent) {
                any = takeEdgeEvent(event, turn) || any;
                continue;
            }
            if (cookie.extension != xinputOpcode || !XGetEventData(display, &cookie))
                continue;
            take(cookie, turn);
            XFreeEventData(display, &cookie);
            any = true;
        }
        return any;
    }
};

std::unique_ptr<X11PointerWatch> X11PointerWatch::start(std::function<void(const PointerTurn&)> deliver)
{
    auto shared = std::make_unique<Shared>();
    shared->display = XOpenDisplay(nullptr);
    if (!shared->display)
        return nullptr;
    Display* display = shared->display;
    shared->root = DefaultRootWindow(display);
    int event = 0, error = 0;
    if (!XQueryExtension(display, "XInputExtension", &shared->xinputOpcode, &event, &error))
        return nullptr;
    int major = 2, minor = 2;
    if (XIQueryVersion(display, &major, &minor) != Success || major < 2)
        return nullptr;
    shared->hasShape = XShapeQueryExtension(display, &event, &error);
    shared->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (shared->wakeFd < 0)
        return nullptr;

    shared->selectPointer(true);
    // Wait until the server applies the selection, so a move made right after start() is seen.
    XSync(display, False);

    std::unique_ptr<X11PointerWatch> watch(new X11PointerWatch);
    watch->m_shared = std::move(shared);
    watch->m_deliver = std::move(deliver);
    watch->m_thread = std::thread([raw = watch.get()] { raw->run(); });
    return watch;
}

X11PointerWatch::~X11PointerWatch()
{
    if (m_thread.joinable()) {
        m_shared->stopping = true;
        m_shared->wake();
        m_thread.join();
    }
}

void X11PointerWatch::setQuietRegion(const QRegion& region)
{
    if (region == m_quiet)
        return;
    m_quiet = region;
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->quiet = region;
        m_shared->quietChanged = true;
    }
    m_shared->wake();
}

void X11PointerWatch::run()
{
    Shared& shared = *m_shared;
    const int socket = ConnectionNumber(shared.display);
    QRegion quiet;
    bool lastReportedQuiet = false;
    PointerTurn last; // the last turn taken, reported or not
    while (!shared.stopping) {
        if (shared.takeQuiet(quiet)) {
            shared.disarm();
            shared.placeEdges(quiet);
            lastReportedQuiet = false;
        }
        // Events a reply was read behind wait in Xlib's queue. Otherwise poll for the socket.
        PointerTurn turn;
        bool endedAtButton = false;
        bool taken = shared.takeQueued(turn, endedAtButton);
        std::optional<PointerTurn> now;
        if (!taken) {
            // Events can wait where poll() does not see them: read in behind a reply, or while
            // a request was flushed, they sit in the connection's buffer. Sleep only once it
            // holds none.
            if (XEventsQueued(shared.display, QueuedAfterFlush) == 0) {
                pollfd fds[] = {{socket, POLLIN, 0}, {shared.wakeFd, POLLIN, 0}};
                const int ready = ::poll(fds, 2, last.holdsButton() ? kHeldPollMilliseconds : -1);
                if (ready < 0 && errno != EINTR)
                    return;
                if (ready == 0) {
                    // Nothing came while a button is held: a move under another client's grab
                    // is reported from the pointer's own position and buttons.
                    const unsigned long query = NextRequest(shared.display);
                    now = queryPointer(shared.display, shared.root);
                    if (!shared.takeQueued(turn, endedAtButton, query)) {
                        if (now->root == last.root && now->buttons == last.buttons)
                            continue;
                        turn.kinds[kMoveSlot] = true;
                    }
                } else {
                    if (fds[1].revents)
                        shared.clearWake();
                    if (fds[0].revents & (POLLERR | POLLHUP))
                        return;
                    if (!(fds[0].revents & POLLIN))
                        continue;
                }
            }
            if (!now) {
                // The query goes out at once: reading its reply reads the events sent before
                // it, so the raw and the ordinary event of one press make one turn.
                const unsigned long query = NextRequest(shared.display);
                now = queryPointer(shared.display, shared.root);
                if (!shared.takeQueued(turn, endedAtButton, query))
                    continue;
            }
        }
        if (!now)
            now = queryPointer(shared.display, shared.root);
        turn.root = now->root;
        turn.buttons = endedAtButton ? last.buttons : now->buttons;
        last = turn;
        if (reportsPointerTurn(turn, quiet, lastReportedQuiet)) {
            lastReportedQuiet = quiet.contains(turn.root);
            std::lock_guard lock(shared.mutex);
            queuePointerTurn(shared.pending, turn);
            if (!shared.posted) {
                shared.posted = true;
                QMetaObject::invokeMethod(&m_context, [this] { deliverPending(); }, Qt::QueuedConnection);
            }
        }
        // At rest in the quiet region with no button held, the pointer's moves need not be read.
        if (lastReportedQuiet && !now->holdsButton() && quiet.contains(now->root))
            shared.arm();
        else
            shared.disarm();
    }
}

void X11PointerWatch::deliverPending()
{
    std::vector<PointerTurn> turns;
    {
        std::lock_guard lock(m_shared->mutex);
        turns.swap(m_shared->pending);
        m_shared->posted = false;
    }
    for (const PointerTurn& turn : turns) {
        if (m_deliver)
            m_deliver(turn);
    }
}

} // namespace korvel
