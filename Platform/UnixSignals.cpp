#include "Platform/UnixSignals.h"

#include "Core/Log.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <semaphore.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace korvel {

namespace {

int g_signalSocket[2] = {-1, -1};
// Signals that arrived, and how many of them the main thread has taken up.
std::atomic<std::uint64_t> g_received{0};
std::atomic<std::uint64_t> g_answered{0};
std::atomic<int> g_lastSignal{0};
// Set once the main thread's event loop runs: a signal that comes while the application
// starts has the start's deadline.
std::atomic<bool> g_loopRuns{false};
// Wakes the watchdog; sem_post is async-signal-safe.
sem_t g_watchdogWake;
static_assert(std::atomic<std::uint64_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handler uses these atomics");

void onSignal(int signalNumber)
{
    const int savedErrno = errno;
    g_lastSignal.store(signalNumber);
    g_received.fetch_add(1);
    const char byte = char(signalNumber);
    // write() is async-signal-safe; a full socket only means a quit is already pending.
    [[maybe_unused]] const auto written = ::write(g_signalSocket[0], &byte, 1);
    sem_post(&g_watchdogWake);
    errno = savedErrno;
}

// Runs the last words on a thread of their own for at most their deadline, then ends.
[[noreturn]] void endNow(int signalNumber, const UnansweredTermination& unanswered)
{
    struct Done {
        std::mutex mutex;
        std::condition_variable changed;
        bool done = false;
    };
    const auto done = std::make_shared<Done>();
    if (unanswered.lastWords) {
        std::thread([done, lastWords = unanswered.lastWords] {
            lastWords();
            const std::lock_guard lock(done->mutex);
            done->done = true;
            done->changed.notify_all();
        }).detach();
        std::unique_lock lock(done->mutex);
        if (!done->changed.wait_for(lock, unanswered.lastWordsDeadline, [&] { return done->done; }))
            qCWarning(lcApp, "The last work before the end did not finish in time.");
    }
    qCWarning(lcApp, "Korvel ended without a clean shutdown.");
    ::_exit(128 + signalNumber);
}

// Waits for signals; ends the process when the main thread leaves one untaken past the deadline.
void watch(const UnansweredTermination& unanswered)
{
    constexpr auto poll = std::chrono::milliseconds(20);
    for (;;) {
        while (sem_wait(&g_watchdogWake) != 0) {
        }
        // The deadline counts from the signal, also while the application starts: a start
        // stuck before its event loop (a blocked open) ends like a stuck event loop.
        const std::uint64_t received = g_received.load();
        const auto deadline = std::chrono::steady_clock::now()
            + (g_loopRuns.load() ? unanswered.answerDeadline : unanswered.startDeadline);
        while (g_answered.load() < received) {
            if (std::chrono::steady_clock::now() >= deadline) {
                qCWarning(lcApp, "The main thread did not take up the termination signal in time.");
                endNow(g_lastSignal.load(), unanswered);
            }
            std::this_thread::sleep_for(poll);
        }
    }
}

} // namespace

void onTerminationSignals(std::function<void()> handler, UnansweredTermination unanswered)
{
    if (g_signalSocket[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalSocket) != 0) {
        qCWarning(lcApp, "Couldn't watch for termination signals.");
        return;
    }
    auto* notifier = new QSocketNotifier(g_signalSocket[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [handler = std::move(handler)] {
        char byte = 0;
        while (::read(g_signalSocket[1], &byte, 1) > 0) {
        }
        // Every signal read so far is taken up (a later one leaves its byte for the next round).
        g_answered.store(g_received.load());
        qCInfo(lcApp, "Termination requested.");
        handler();
    });
    QTimer::singleShot(0, notifier, [] { g_loopRuns.store(true); });
    sem_init(&g_watchdogWake, 0, 0);
    std::thread([unanswered = std::move(unanswered)] { watch(unanswered); }).detach();
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

void ignoreFileSizeLimitSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace korvel
