#pragma once
// An open playback stream whose starts, halts and close run in order on a worker: each waits
// for the output's own thread, so every call here returns at once. The source the stream
// reads from is kept until the stream has closed, on the worker.

#include "Platform/AudioPlayback/AudioPlaybackOutput.h"

#include <memory>

namespace korvel {

class SerialWorker;

class WorkerPlaybackStream {
public:
    // `worker` must outlive this.
    WorkerPlaybackStream(SerialWorker& worker, std::shared_ptr<AudioPlaybackSource> source,
                         std::unique_ptr<AudioPlaybackStream> stream);
    // Closes the stream on the worker.
    ~WorkerPlaybackStream();
    WorkerPlaybackStream(const WorkerPlaybackStream&) = delete;
    WorkerPlaybackStream& operator=(const WorkerPlaybackStream&) = delete;

    void setActive(bool active);

private:
    struct Held;
    SerialWorker& m_worker;
    std::shared_ptr<Held> m_held; // shared with the worker's jobs, which close it last
};

} // namespace korvel
