#pragma once

#include "MediaBridge/MediaCommand.h"

#include <deque>
#include <functional>
#include <mutex>

struct sd_event;
struct sd_event_source;

namespace korvel::media {

// Reads command lines from a file descriptor on a thread of its own and hands each valid
// command to the event loop's thread, in order. The thread never touches the bus. End of
// input or a read error ends the process with status 0, also while a query is in flight.
class CommandReader {
public:
    using Handler = std::function<void(const MediaCommand&)>;

    // Attaches the hand-off to `event`; `handler` runs on the loop's thread.
    CommandReader(sd_event* event, Handler handler);
    CommandReader(const CommandReader&) = delete;
    CommandReader& operator=(const CommandReader&) = delete;

    // Starts the reading thread. The reader must live until the process ends.
    bool start(int fd);

private:
    void readLines(int fd);
    void deliver();

    Handler m_handler;
    int m_wakeFd = -1;
    sd_event_source* m_source = nullptr;
    std::mutex m_mutex;
    std::deque<MediaCommand> m_queue;
};

} // namespace korvel::media
