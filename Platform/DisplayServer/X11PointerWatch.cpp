#include "Platform/DisplayServer/X11PointerWatch.h"

#include "Platform/DisplayServer/PointerReach.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <optional>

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
    int wakeFd = -1;
    std::atomic<bool> stopping{false};

    std::vector<int> relativeDevices; // the pointing devices whose x and y move relatively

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

    // Asks which devices move the pointer relatively (a round trip).
    void readDevices()
    {
        relativeDevices.clear();
        int count = 0;
        XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
        for (int i = 0; i < count; ++i) {
            int relativeAxes = 0;
            for (int c = 0; c < devices[i].num_classes; ++c) {
                const auto* valuator = reinterpret_cast<const XIValuatorClassInfo*>(devices[i].classes[c]);
                if (valuator->type == XIValuatorClass && valuator->number <= 1 && valuator->mode == XIModeRelative)
                    ++relativeAxes;
            }
            if (relativeAxes == 2)
                relativeDevices.push_back(devices[i].deviceid);
        }
        XIFreeDeviceInfo(devices);
    }

    // Adds a raw move's x and y to the travel; the move of a device not known to be relative
    // makes the place unknown.
    void follow(const XIRawEvent& event, PointerReach& reach) const
    {
        if (std::ranges::find(relativeDevices, event.sourceid) == relativeDevices.end()) {
            reach.lose();
            return;
        }
        double delta[2] = {0, 0};
        int value = 0;
        for (int axis = 0; axis < event.valuators.mask_len * 8; ++axis) {
            if (!XIMaskIsSet(event.valuators.mask, axis))
                continue;
            if (axis < 2)
                delta[axis] = event.valuators.values[value];
            ++value;
        }
        reach.add(delta[0], delta[1]);
    }

    // Marks what one XInput event adds to a turn, and follows the pointer's place.
    void take(const XGenericEventCookie& cookie, PointerTurn& turn, PointerReach& reach)
    {
        const bool raw = cookie.evtype == XI_RawButtonPress || cookie.evtype == XI_RawButtonRelease;
        switch (cookie.evtype) {
        case XI_Motion: {
            const auto* event = static_cast<const XIDeviceEvent*>(cookie.data);
            reach.place(QPoint(int(std::floor(event->root_x)), int(std::floor(event->root_y))));
            turn.kinds[kMoveSlot] = true;
            return;
        }
        case XI_RawMotion:
            follow(*static_cast<const XIRawEvent*>(cookie.data), reach);
            turn.kinds[kMoveSlot] = true;
            return;
        case XI_DeviceChanged:
            if (static_cast<const XIDeviceChangedEvent*>(cookie.data)->reason == XISlaveSwitch)
                return;
            [[fallthrough]];
        case XI_HierarchyChanged:
            readDevices();
            reach.lose();
            return;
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
    bool takeQueued(PointerTurn& turn, bool& endedAtButton, PointerReach& reach)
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
            take(cookie, turn, reach);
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
    unsigned char deviceBits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(deviceBits, XI_HierarchyChanged);
    XISetMask(deviceBits, XI_DeviceChanged);
    XIEventMask masks[] = {{XIAllMasterDevices, int(sizeof bits), bits},
                           {XIAllDevices, int(sizeof deviceBits), deviceBits}};
    XISelectEvents(display, shared->root, masks, 2);
    shared->readDevices();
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
    PointerReach reach;
    auto lastRead = std::chrono::steady_clock::time_point();
    auto readBefore = lastRead;
    // Where the pointer is, asked of the X server; the travel since starts from there.
    const auto ask = [&] {
        const PointerTurn at = queryPointer(shared.display, shared.root);
        reach.place(at.root);
        return at;
    };
    while (!shared.stopping) {
        const bool unseen = lastReportedQuiet && !last.holdsButton();
        // While the pointer moves where nothing watches it, a pointing device's hundreds of
        // events a second are read a frame's time apart, a batch at a time. Events that come
        // slower than that are read as they come, which saves the timed wake-up. (Throttled
        // reads are a little over a frame apart, hence the two frames here.)
        if (unseen && lastRead - readBefore < 2 * kQuietReadInterval) {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
                lastRead + kQuietReadInterval - std::chrono::steady_clock::now());
            if (wait.count() > 0) {
                pollfd wake{shared.wakeFd, POLLIN, 0};
                if (::poll(&wake, 1, int(wait.count())) > 0)
                    shared.clearWake();
                continue;
            }
        }
        // Events a reply was read behind wait in Xlib's queue. Otherwise poll for the socket.
        PointerTurn turn;
        bool endedAtButton = false;
        bool taken = shared.takeQueued(turn, endedAtButton, reach);
        std::optional<PointerTurn> now;
        if (!taken) {
            pollfd fds[] = {{socket, POLLIN, 0}, {shared.wakeFd, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 && errno != EINTR)
                return;
            if (fds[1].revents)
                shared.clearWake();
            if (fds[0].revents & (POLLERR | POLLHUP))
                return;
            if (!(fds[0].revents & POLLIN))
                continue;
            // While the pointer is where nothing watches it, the events alone may show it is
            // still there. Otherwise the query goes out at once: reading its reply reads the
            // waiting events too, which saves reading them on their own.
            if (unseen && reach.known()) {
                XEventsQueued(shared.display, QueuedAfterReading);
            } else {
                now = ask();
            }
            taken = shared.takeQueued(turn, endedAtButton, reach);
            if (!taken)
                continue;
        }
        readBefore = lastRead;
        lastRead = std::chrono::steady_clock::now();
        {
            std::lock_guard lock(shared.mutex);
            if (shared.quietChanged) {
                quiet = shared.quiet;
                shared.quietChanged = false;
                lastReportedQuiet = false;
            }
        }
        const bool movesOnly = turn.kinds[kMoveSlot] && !turn.hasPressOrRelease();
        if (lastReportedQuiet && movesOnly && !last.holdsButton() && !now && reach.within(quiet))
            continue; // a move from one quiet place to another, told by the events alone
        if (!now)
            now = ask();
        turn.root = now->root;
        turn.buttons = endedAtButton ? last.buttons : now->buttons;
        last = turn;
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
