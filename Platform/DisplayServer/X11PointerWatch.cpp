#include "Platform/DisplayServer/X11PointerWatch.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace korvel {

namespace {

constexpr auto kQuietReadInterval = std::chrono::milliseconds(16);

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
    for (std::size_t i = 0; i < turn.kinds.size(); ++i) {
        if (turn.kinds[i] && i != kMoveSlot)
            return true;
    }
    if (turn.holdsButton())
        return true;
    return !(lastReportedQuiet && quiet.contains(turn.root));
}

void queuePointerTurn(std::vector<PointerTurn>& pending, const PointerTurn& turn)
{
    bool movesOnly = true;
    for (std::size_t i = 0; i < turn.kinds.size(); ++i)
        movesOnly = movesOnly && (!turn.kinds[i] || i == kMoveSlot);
    if (movesOnly && !pending.empty() && pending.back().buttons == turn.buttons) {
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
    int wakeFd = -1;
    std::atomic<bool> stopping{false};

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
            if (button == Button1)
                turn.kinds[slotOf(press ? PointerEventType::leftMouseDown : PointerEventType::leftMouseUp)] = true;
            else if (button == Button3)
                turn.kinds[slotOf(press ? PointerEventType::rightMouseDown : PointerEventType::rightMouseUp)] = true;
            return;
        }
        default: return;
        }
    }

    // Takes the events Xlib already holds, reading nothing from the socket; whether any was
    // XInput's. A press or release that follows a move is left for the next turn, so the move
    // is reported with the buttons held before it, not as a drag; `endedAtButton` says so.
    bool takeQueued(PointerTurn& turn, bool& endedAtButton) const
    {
        bool any = false;
        endedAtButton = false;
        while (XEventsQueued(display, QueuedAlready) > 0) {
            XEvent event;
            XPeekEvent(display, &event);
            if (turn.kinds[kMoveSlot] && isButtonEvent(event.xcookie)) {
                endedAtButton = true;
                break;
            }
            XNextEvent(display, &event);
            XGenericEventCookie& cookie = event.xcookie;
            if (cookie.type != GenericEvent || cookie.extension != xinputOpcode || !XGetEventData(display, &cookie))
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
    shared->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (shared->wakeFd < 0)
        return nullptr;

    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    for (int type :
         {XI_Motion, XI_ButtonPress, XI_ButtonRelease, XI_RawMotion, XI_RawButtonPress, XI_RawButtonRelease})
        XISetMask(bits, type);
    XIEventMask mask{XIAllMasterDevices, int(sizeof bits), bits};
    XISelectEvents(display, shared->root, &mask, 1);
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
    std::lock_guard lock(m_shared->mutex);
    m_shared->quiet = region;
    m_shared->quietChanged = true;
}

void X11PointerWatch::run()
{
    Shared& shared = *m_shared;
    const int socket = ConnectionNumber(shared.display);
    QRegion quiet;
    bool lastReportedQuiet = false;
    PointerTurn last; // the last turn taken, reported or not
    auto lastQuery = std::chrono::steady_clock::time_point();
    while (!shared.stopping) {
        // While the pointer moves where nothing watches it, a pointing device's hundreds of
        // events a second are read a frame's time apart, a batch at a time.
        if (lastReportedQuiet && !last.holdsButton()) {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
                lastQuery + kQuietReadInterval - std::chrono::steady_clock::now());
            if (wait.count() > 0) {
                pollfd wake{shared.wakeFd, POLLIN, 0};
                if (::poll(&wake, 1, int(wait.count())) > 0)
                    shared.clearWake();
                continue;
            }
        }
        // Events a reply was read behind wait in Xlib's queue. Otherwise, once poll says the
        // socket holds data, the pointer query goes out at once: reading its reply reads the
        // waiting events too, which saves reading them on their own.
        PointerTurn turn;
        PointerTurn now;
        bool endedAtButton = false;
        if (shared.takeQueued(turn, endedAtButton)) {
            now = queryPointer(shared.display, shared.root);
        } else {
            pollfd fds[] = {{socket, POLLIN, 0}, {shared.wakeFd, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 && errno != EINTR)
                return;
            if (fds[1].revents)
                shared.clearWake();
            if (fds[0].revents & (POLLERR | POLLHUP))
                return;
            if (!(fds[0].revents & POLLIN))
                continue;
            now = queryPointer(shared.display, shared.root);
            if (!shared.takeQueued(turn, endedAtButton))
                continue;
        }
        turn.root = now.root;
        turn.buttons = endedAtButton ? last.buttons : now.buttons;
        lastQuery = std::chrono::steady_clock::now();
        last = turn;
        {
            std::lock_guard lock(shared.mutex);
            if (shared.quietChanged) {
                quiet = shared.quiet;
                shared.quietChanged = false;
                lastReportedQuiet = false;
            }
        }
        if (!reportsPointerTurn(turn, quiet, lastReportedQuiet))
            continue;
        lastReportedQuiet = quiet.contains(turn.root);
        std::lock_guard lock(shared.mutex);
        queuePointerTurn(shared.pending, turn);
        if (!shared.posted) {
            shared.posted = true;
            QMetaObject::invokeMethod(&m_context, [this] { deliverPending(); }, Qt::QueuedConnection);
        }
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
