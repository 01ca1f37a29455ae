/*
 * Hands results from a producer to a waiting reader through a queue, with one mutex guarding the
 * shared state. Queuing, finishing and stopping each wake the reader, which rechecks the state
 * under the lock.
 */
#include "Platform/Speech/SpeechResultChannel.h"

namespace korvel {

bool SpeechResultChannel::push(SpeechResult result)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_finished || m_readerStopped)
            return false;
        m_results.push_back(std::move(result));
    }
    m_ready.notify_all();
    return true;
}

void SpeechResultChannel::finish(std::exception_ptr error)
{
    {
        std::lock_guard lock(m_mutex);
        // The first call decides the outcome, so a later error cannot replace it.
        if (m_finished)
            return;
        m_finished = true;
        m_error = std::move(error);
    }
    m_ready.notify_all();
}

std::optional<SpeechResult> SpeechResultChannel::next()
{
    std::unique_lock lock(m_mutex);
    m_ready.wait(lock, [this] { return !m_results.empty() || m_finished || m_readerStopped; });
    if (m_readerStopped)
        return std::nullopt;
    // Queued results go out before the end or the error is reported.
    if (!m_results.empty()) {
        SpeechResult result = std::move(m_results.front());
        m_results.pop_front();
        return result;
    }
    // The error stays stored, so further calls throw it again until reading is stopped.
    if (m_error)
        std::rethrow_exception(m_error);
    return std::nullopt;
}

void SpeechResultChannel::stopReading()
{
    {
        std::lock_guard lock(m_mutex);
        m_readerStopped = true;
        m_results.clear();
    }
    m_ready.notify_all();
}

bool SpeechResultChannel::isReaderStopped() const
{
    std::lock_guard lock(m_mutex);
    return m_readerStopped;
}

} // namespace korvel
