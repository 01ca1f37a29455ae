/*
 * Passes commands from a blocking reader thread to the event loop. The thread splits its input
 * into lines, queues each parsed command under the mutex and writes to an eventfd; the loop then
 * wakes and runs the handler for everything queued.
 */
#include "MediaBridge/CommandReader.h"

#include <systemd/sd-event.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

namespace korvel::media {

CommandReader::CommandReader(sd_event* event, Handler handler)
    : m_handler(std::move(handler))
{
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Without a wake descriptor m_source stays null, which start() reports as failure.
    if (m_wakeFd < 0)
        return;
    sd_event_add_io(
        event, &m_source, m_wakeFd, EPOLLIN,
        [](sd_event_source*, int, uint32_t, void* reader) {
            static_cast<CommandReader*>(reader)->deliver();
            return 0;
        },
        this);
}

bool CommandReader::start(int fd)
{
    if (!m_source)
        return false;
    // The detached thread keeps using this object and is never joined.
    std::thread([this, fd] { readLines(fd); }).detach();
    return true;
}

void CommandReader::readLines(int fd)
{
    // Raw reads, not stdio: the loop thread may call exit(), which must not wait for a
    // stream lock held by a blocked reader. Lines have no length limit.
    std::string buffer;
    char chunk[4096];
    for (;;) {
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            ::_exit(0);
        buffer.append(chunk, static_cast<std::size_t>(count));
        std::size_t start = 0;
        // Handles each complete line, newline included; an unfinished one stays in the buffer for
        // the next read.
        for (std::size_t end; (end = buffer.find('\n', start)) != std::string::npos; start = end + 1) {
            if (auto command = parseCommandLine(std::string_view(buffer).substr(start, end + 1 - start))) {
                {
                    const std::lock_guard lock(m_mutex);
                    m_queue.push_back(*command);
                }
                // Written after the push, so the woken loop finds the command.
                const std::uint64_t one = 1;
                [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
            }
        }
        buffer.erase(0, start);
    }
}

void CommandReader::deliver()
{
    std::uint64_t counter = 0;
    // Drained before the queue is emptied: a command pushed later raises the counter again and
    // causes another wake-up.
    [[maybe_unused]] const ssize_t drained = ::read(m_wakeFd, &counter, sizeof counter);
    for (;;) {
        MediaCommand command;
        {
            // Held only to take one command, so the handler never runs under the lock.
            const std::lock_guard lock(m_mutex);
            if (m_queue.empty())
                return;
            command = m_queue.front();
            m_queue.pop_front();
        }
        m_handler(command);
    }
}

} // namespace korvel::media
