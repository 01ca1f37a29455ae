/*
 * Passes each operation on an open stream to the worker as a job that shares ownership of the
 * stream and its source, so both outlast this object until the closing job has run.
 */
#include "Platform/AudioPlayback/WorkerPlaybackStream.h"

#include "Core/SerialWorker.h"

namespace korvel {

// The stream goes before the source it reads from.
struct WorkerPlaybackStream::Held {
    // Members are destroyed in reverse order, so the source must stay declared first.
    std::shared_ptr<AudioPlaybackSource> source;
    std::unique_ptr<AudioPlaybackStream> stream;
};

WorkerPlaybackStream::WorkerPlaybackStream(SerialWorker& worker, std::shared_ptr<AudioPlaybackSource> source,
                                           std::unique_ptr<AudioPlaybackStream> stream)
    : m_worker(worker), m_held(std::make_shared<Held>(Held{std::move(source), std::move(stream)}))
{
}

WorkerPlaybackStream::~WorkerPlaybackStream()
{
    m_worker.post([held = std::move(m_held)]() mutable { held.reset(); });
}

void WorkerPlaybackStream::setActive(bool active)
{
    m_worker.post([held = m_held, active] { held->stream->setActive(active); });
}

} // namespace korvel
