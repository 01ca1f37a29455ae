/*
 * Answers the kernel's permission events for opens in one folder from a watcher thread, at once or
 * later. While a hold is on, events from other threads queue as descriptors until release(), the
 * time limit or the destructor answers them. A mutex guards the flag and the queue, which the
 * watcher shares with its callers. A pipe ends the watcher.
 */
#include "tests/support/HeldFolder.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <unistd.h>

namespace korvel::test {

namespace {
constexpr auto kLongestHold = std::chrono::seconds(60);
}

HeldFolder::HeldFolder(const QString& folder) : m_holdingThread(::gettid())
{
    // FAN_REPORT_TID puts a thread id in event->pid, comparable with the constructor's gettid().
    // Without it the process id arrives, and opens by the holding thread could not be told from
    // the others.
    m_fanotify = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC | FAN_REPORT_TID, O_RDONLY | O_LARGEFILE | O_CLOEXEC);
    if (m_fanotify < 0) {
        m_unavailable = QStringLiteral("fanotify: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    if (::fanotify_mark(m_fanotify, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD,
                        QFile::encodeName(folder).constData())
            != 0
        || ::pipe2(m_wake, O_CLOEXEC) != 0) {
        m_unavailable = QStringLiteral("fanotify_mark: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        ::close(m_fanotify);
        // Tells the destructor that no watcher was started.
        m_fanotify = -1;
        return;
    }
    m_watcher = std::thread([this] { watch(); });
}

HeldFolder::~HeldFolder()
{
    if (m_fanotify < 0)
        return;
    // Waiting opens are answered while the descriptor is still open; the stop byte follows, and
    // closing waits for the join.
    release();
    const char stop = 's';
    [[maybe_unused]] const auto written = ::write(m_wake[1], &stop, 1);
    m_watcher.join();
    ::close(m_wake[0]);
    ::close(m_wake[1]);
    ::close(m_fanotify);
}

void HeldFolder::hold()
{
    std::lock_guard lock(m_mutex);
    m_holding = true;
}

void HeldFolder::release()
{
    std::lock_guard lock(m_mutex);
    m_holding = false;
    for (const int file : m_held)
        allow(file);
    m_held.clear();
}

int HeldFolder::waiting() const
{
    std::lock_guard lock(m_mutex);
    return int(m_held.size());
}

// Callers hold m_mutex. The event's descriptor names the open being answered and is closed
// afterwards, so each is answered once.
void HeldFolder::allow(int file)
{
    const fanotify_response response{file, FAN_ALLOW};
    [[maybe_unused]] const auto written = ::write(m_fanotify, &response, sizeof response);
    ::close(file);
}

void HeldFolder::watch()
{
    std::chrono::steady_clock::time_point firstHeld;
    for (;;) {
        pollfd fds[] = {{m_fanotify, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // The 100 ms timeout lets the limit be checked when no event arrives.
        if (::poll(fds, 2, 100) < 0 && errno != EINTR)
            return;
        if (fds[1].revents)
            return;
        {
            std::lock_guard lock(m_mutex);
            // The clock runs from the first open of a batch: with opens at 0 s and 50 s, both go
            // just after 60 s.
            if (m_held.empty())
                firstHeld = std::chrono::steady_clock::now();
            else if (std::chrono::steady_clock::now() - firstHeld > kLongestHold) {
                m_timedOut = true;
                m_holding = false;
                for (const int file : m_held)
                    allow(file);
                m_held.clear();
            }
        }
        // The descriptor blocks, so reading without POLLIN could miss the stop byte.
        if (!(fds[0].revents & POLLIN))
            continue;
        alignas(fanotify_event_metadata) char buffer[4096];
        const ssize_t length = ::read(m_fanotify, buffer, sizeof buffer);
        if (length <= 0)
            continue;
        auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
        for (ssize_t left = length; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
            if (event->fd < 0)
                continue;
            std::lock_guard lock(m_mutex);
            if (event->pid == m_holdingThread)
                ++m_ownThreadOpens;
            if (m_holding && event->pid != m_holdingThread) {
                if (m_held.empty())
                    firstHeld = std::chrono::steady_clock::now();
                m_held.push_back(event->fd);
            } else {
                allow(event->fd);
            }
        }
    }
}

} // namespace korvel::test
