/*
 * Runs a small D-Bus service on a thread of its own. Once that thread has started, the main
 * connection belongs to its loop, and other threads hand it work as queued commands and wake it
 * through an eventfd. An Inhibit call is answered with the write end of a pipe whose read end
 * stays here, so the state of the pipe tells whether the lock is still held. The signal from a
 * stranger bypasses the loop and uses a short-lived connection.
 */
#include "tests/Platform/Logind/FakeLogind.h"

#include "tests/support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

#include <systemd/sd-bus.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace korvel::test {

namespace {
constexpr char kPath[] = "/org/freedesktop/login1";
constexpr char kManager[] = "org.freedesktop.login1.Manager";
} // namespace

// The mutex guards commands, locks and lastInhibit, which the loop shares with the test's threads.
// The two flags are atomic instead, so they can be read without it.
struct FakeLogind::State {
    sd_bus* bus = nullptr;
    sd_bus_slot* object = nullptr;
    int wake = -1;
    std::atomic<bool> stopping{false};
    std::atomic<bool> running{false};
    std::thread thread;
    mutable std::mutex mutex;
    std::deque<std::function<void()>> commands;
    std::vector<int> locks; // read ends; the holder has the write ends
    std::string lastInhibit;

    // Called by sd-bus from within sd_bus_process, so on the loop's thread; data is the State
    // registered with the vtable. A negative errno returned here goes back to the caller as a
    // D-Bus error.
    static int inhibit(sd_bus_message* call, void* data, sd_bus_error*)
    {
        auto* state = static_cast<State*>(data);
        const char *what = nullptr, *who = nullptr, *why = nullptr, *mode = nullptr;
        if (sd_bus_message_read(call, "ssss", &what, &who, &why, &mode) < 0)
            return -EINVAL;
        int fds[2];
        // Without O_CLOEXEC a child process could inherit the write end and keep a released lock
        // looking held.
        if (pipe2(fds, O_CLOEXEC) < 0)
            return -errno;
        {
            std::lock_guard lock(state->mutex);
            state->locks.push_back(fds[0]);
            state->lastInhibit = std::string(what) + " " + mode;
        }
        // sd-bus duplicates the descriptor into the reply, so this copy must be closed, or the
        // pipe would never hang up when the holder lets go.
        const int result = sd_bus_reply_method_return(call, "h", fds[1]);
        ::close(fds[1]);
        return result;
    }

    void run()
    {
        while (!stopping) {
            while (sd_bus_process(bus, nullptr) > 0) {
            }
            std::deque<std::function<void()>> pending;
            {
                // Taken out in one swap and run without the mutex, so a command may take the lock
                // itself and post() need not wait for it.
                std::lock_guard lock(mutex);
                pending.swap(commands);
            }
            for (auto& command : pending)
                command();
            sd_bus_flush(bus);
            // A post() made since the swap has already raised the eventfd, so poll returns at
            // once; otherwise it waits at most 100 ms.
            pollfd fds[2] = {{sd_bus_get_fd(bus), short(sd_bus_get_events(bus)), 0}, {wake, POLLIN, 0}};
            ::poll(fds, 2, 100);
            // One read resets the counter however many posts raised it. The eventfd is
            // non-blocking, so the read returns at once when there was none.
            std::uint64_t count = 0;
            [[maybe_unused]] const auto read = ::read(wake, &count, sizeof count);
        }
    }

    void post(std::function<void()> command)
    {
        {
            // Queued before the wake-up is written, so a loop that wakes finds the command.
            std::lock_guard lock(mutex);
            commands.push_back(std::move(command));
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wake, &one, sizeof one);
    }
};

namespace {

const sd_bus_vtable kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Inhibit", "ssss", "h", &FakeLogind::State::inhibit, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("PrepareForSleep", "b", 0),
    SD_BUS_VTABLE_END,
};

} // namespace

// The object is registered before the name is requested, so whoever sees the name can already call
// Inhibit. Any failure returns early with running() false and no thread started.
FakeLogind::FakeLogind() : m_state(std::make_unique<State>())
{
    State& state = *m_state;
    state.wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (sd_bus_open_user(&state.bus) < 0)
        return;
    if (sd_bus_add_object_vtable(state.bus, &state.object, kPath, kManager, kVtable, &state) < 0)
        return;
    if (sd_bus_request_name(state.bus, "org.freedesktop.login1", 0) < 0)
        return;
    state.running = true;
    state.thread = std::thread([&state] { state.run(); });
}

FakeLogind::~FakeLogind()
{
    State& state = *m_state;
    // stopping is set before the wake-up, so the woken loop sees it and ends. The bus is released
    // only after the join, when nothing else uses it.
    if (state.thread.joinable()) {
        state.stopping = true;
        state.post([] {});
        state.thread.join();
    }
    sd_bus_slot_unref(state.object);
    if (state.bus)
        sd_bus_flush_close_unref(state.bus);
    for (int fd : state.locks)
        ::close(fd);
    if (state.wake >= 0)
        ::close(state.wake);
}

bool FakeLogind::running() const
{
    return m_state->running;
}

// Returns once the signal is flushed to the bus. The wait keeps sent alive for the command that
// refers to it; it needs a running loop, so check running() first.
void FakeLogind::prepareForSleep(bool goingToSleep)
{
    std::promise<void> sent;
    m_state->post([this, goingToSleep, &sent] {
        sd_bus_emit_signal(m_state->bus, kPath, kManager, "PrepareForSleep", "b", int(goingToSleep));
        sd_bus_flush(m_state->bus);
        sent.set_value();
    });
    sent.get_future().wait();
}

void FakeLogind::prepareForSleepAsStranger(bool goingToSleep)
{
    sd_bus* stranger = nullptr;
    if (sd_bus_open_user(&stranger) < 0)
        return;
    sd_bus_emit_signal(stranger, kPath, kManager, "PrepareForSleep", "b", int(goingToSleep));
    // The bus answers in order: once it has answered, it has passed the signal on.
    sd_bus_call_method(stranger, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Peer", "Ping",
                       nullptr, nullptr, "");
    sd_bus_flush_close_unref(stranger);
}

bool FakeLogind::roundTripOnQtBus()
{
    QDBusPendingCallWatcher ping(QDBusConnection::sessionBus().asyncCall(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"))));
    return test::pumpUntil([&] { return ping.isFinished(); }, 30000);
}

// poll reports a hang-up even when not asked for it, so a closed lock gives 1 and an open one 0.
// Closed locks stay in the list uncounted: of two handed out with one closed, the result is 1.
int FakeLogind::heldLocks() const
{
    std::lock_guard lock(m_state->mutex);
    int held = 0;
    for (int fd : m_state->locks) {
        pollfd check{fd, POLLIN, 0};
        if (::poll(&check, 1, 0) == 0)
            ++held; // no hang-up: the write end is still open somewhere
    }
    return held;
}

std::string FakeLogind::lastInhibit() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->lastInhibit;
}

} // namespace korvel::test
