/*
 * Talks to logind over sd-bus, opening a separate connection for each request. A watch hands its
 * connection to a thread that alternates between processing bus messages and polling, and calls
 * the handler from there. The thread and the handle share one state object, and an eventfd wakes
 * the poll when the handle goes. A delay lock needs its connection only for the one call;
 * afterwards the duplicated descriptor alone holds the lock.
 */
#include "Platform/Logind/LogindSystemSleep.h"

#include <systemd/sd-bus.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>

namespace korvel {

namespace {

constexpr char kService[] = "org.freedesktop.login1";
constexpr char kPath[] = "/org/freedesktop/login1";
constexpr char kManager[] = "org.freedesktop.login1.Manager";

// Opens a new connection rather than the thread's shared default one, so the caller owns it and
// must close it. Null on failure.
sd_bus* openBus(bool session)
{
    sd_bus* bus = nullptr;
    const int result = session ? sd_bus_open_user(&bus) : sd_bus_open_system(&bus);
    return result < 0 ? nullptr : bus;
}

// Listens for PrepareForSleep on a connection and a thread of its own. The thread keeps what
// it reads until it ends, so that a handler may drop the watch: the thread then ends after it.
class SleepWatch final : public SystemSleepHandle {
public:
    SleepWatch(sd_bus* bus, std::function<void(bool)> handler) : m_state(std::make_shared<State>())
    {
        m_state->bus = bus;
        m_state->handler = std::move(handler);
    }

    // Must succeed before the watch is handed out. On false no thread runs, the destructor has
    // nothing to stop, and the state closes whatever was opened.
    bool begin()
    {
        State& state = *m_state;
        state.wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (state.wake < 0)
            return false;
        if (sd_bus_match_signal(state.bus, &state.match, kService, kPath, kManager, "PrepareForSleep",
                                &SleepWatch::signalled, &state)
            < 0)
            return false;
        // The thread takes its own share of the state, which therefore outlives the watch when the
        // thread is detached.
        m_thread = std::thread([state = m_state] { run(*state); });
        return true;
    }

    ~SleepWatch() override
    {
        if (!m_thread.joinable())
            return;
        m_state->stopping = true;
        const std::uint64_t one = 1;
        // The count is never read back, so the eventfd stays readable: a poll that starts after
        // this write returns at once, and the stop is not missed.
        [[maybe_unused]] const auto written = ::write(m_state->wake, &one, sizeof one);
        // Dropped by its own handler: a join would wait for itself.
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }

private:
    // Owned jointly by the watch and its thread; the last of them to let go closes the connection.
    // The handler lives here so that it survives dropping the watch from inside its own call.
    struct State {
        sd_bus* bus = nullptr;
        std::function<void(bool)> handler;
        sd_bus_slot* match = nullptr;
        int wake = -1;
        std::atomic<bool> stopping{false};

        ~State()
        {
            // The match is released before the connection it belongs to.
            sd_bus_slot_unref(match);
            sd_bus_flush_close_unref(bus);
            if (wake >= 0)
                ::close(wake);
        }
    };

    static void run(State& state)
    {
        while (!state.stopping) {
            int processed = 0;
            // Drains everything already received before polling: messages queued inside sd-bus
            // would not make the descriptor readable again.
            while (!state.stopping && (processed = sd_bus_process(state.bus, nullptr)) > 0) {
            }
            if (processed < 0)
                return; // the connection broke; no more signals
            pollfd fds[2] = {{sd_bus_get_fd(state.bus), short(sd_bus_get_events(state.bus)), 0},
                             {state.wake, POLLIN, 0}};
            // sd-bus gives an absolute time on the monotonic clock in microseconds, with
            // UINT64_MAX for none; poll wants the milliseconds left, with -1 for no limit.
            std::uint64_t timeout = 0;
            sd_bus_get_timeout(state.bus, &timeout);
            int milliseconds = -1;
            if (timeout != UINT64_MAX) {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                const std::uint64_t nowUs = std::uint64_t(now.tv_sec) * 1'000'000u + std::uint64_t(now.tv_nsec) / 1000u;
                // Rounded up so that poll does not wake just before the deadline and spin: 1500
                // microseconds left give (1500 + 999) / 1000 = 2 ms. A deadline already past gives
                // 0.
                milliseconds = timeout > nowUs ? int((timeout - nowUs + 999) / 1000) : 0;
            }
            ::poll(fds, 2, milliseconds);
        }
    }

    static int signalled(sd_bus_message* message, void* data, sd_bus_error*)
    {
        auto* state = static_cast<State*>(data);
        // sd-bus writes a D-Bus boolean as an int, so a bool here would be too small.
        int goingToSleep = 0;
        if (!state->stopping && sd_bus_message_read(message, "b", &goingToSleep) >= 0)
            state->handler(goingToSleep != 0);
        return 0;
    }

    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

// The inhibitor lock is an open file descriptor; closing it lets the system go on.
class DelayLock final : public SystemSleepHandle {
public:
    explicit DelayLock(int fd) : m_fd(fd) {}
    ~DelayLock() override { ::close(m_fd); }

private:
    int m_fd;
};

} // namespace

std::unique_ptr<SystemSleepHandle> LogindSystemSleep::watchSleep(std::function<void(bool)> handler)
{
    sd_bus* bus = openBus(m_session);
    if (!bus)
        return nullptr;
    // From here the watch owns the connection, so the early return below closes it too.
    auto watch = std::make_unique<SleepWatch>(bus, std::move(handler));
    if (!watch->begin())
        return nullptr;
    return watch;
}

std::unique_ptr<SystemSleepHandle> LogindSystemSleep::delaySleepAndShutdown(const QString& why)
{
    sd_bus* bus = openBus(m_session);
    if (!bus)
        return nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    const QByteArray reason = why.toUtf8();
    int fd = -1;
    if (sd_bus_call_method(bus, kService, kPath, kManager, "Inhibit", &error, &reply, "ssss", "sleep:shutdown",
                           "Korvel", reason.constData(), "delay")
        >= 0) {
        int received = -1;
        // The descriptor read belongs to the reply and is closed with it, hence the duplicate.
        // Close-on-exec keeps child processes from inheriting the lock and holding it on, and the
        // minimum of 3 stays clear of the standard streams.
        if (sd_bus_message_read(reply, "h", &received) >= 0)
            fd = fcntl(received, F_DUPFD_CLOEXEC, 3);
    }
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    sd_bus_flush_close_unref(bus);
    if (fd < 0)
        return nullptr;
    return std::make_unique<DelayLock>(fd);
}

} // namespace korvel
