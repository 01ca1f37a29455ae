#pragma once
// The results of one speech module on their way to one reader: unbounded, so the
// recogniser is never held back and nothing is dropped while the reader listens.

#include "Platform/Speech/SpeechResult.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>

namespace korvel {

class SpeechResultChannel {
public:
    // Queues a result; false (and nothing queued) once the reader has stopped or the
    // channel has finished.
    bool push(SpeechResult result);
    // Ends the results, with `error` when they failed; later calls change nothing.
    void finish(std::exception_ptr error = nullptr);

    // Waits for the next result; absent at the end; throws the error the results ended with.
    std::optional<SpeechResult> next();
    // The reader is done: queued results are dropped and producers may stop working.
    void stopReading();
    bool isReaderStopped() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<SpeechResult> m_results;
    bool m_finished = false;
    bool m_readerStopped = false;
    std::exception_ptr m_error;
};

} // namespace korvel
