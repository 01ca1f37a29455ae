/*
 * Turns float audio into 16-bit samples at the module's rate, and runs a whole recording through a
 * module with one task feeding and another collecting. The calling thread waits for both, polling
 * the token meanwhile. Errors from either task are held back until both have ended, and then one
 * is chosen to throw.
 */
#include "Platform/Speech/SpeechFeed.h"

#include "Core/KorvelError.h"
#include "Platform/AudioConverter/AudioResampler.h"
#include "Platform/Speech/MeetingSpeechEngine.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>

namespace korvel {

namespace {

constexpr auto kCancellationPoll = std::chrono::milliseconds(20);

// Waits for the task and returns its exception as a value, so that one failure does not keep the
// other task's outcome from being read.
std::exception_ptr errorOf(std::future<void>& future)
{
    try {
        future.get();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

} // namespace

SpeechAudioFeed::SpeechAudioFeed(SpeechModule& module, double inputRate, int blockFrames) : m_module(module)
{
    int capacity = blockFrames;
    // A rate that rounds to the module's own counts as equal, and the samples then skip the
    // resampler.
    if (std::lround(inputRate) != SpeechModule::kSampleRate) {
        m_resampler = std::make_unique<AudioResampler>(inputRate, SpeechModule::kSampleRate);
        // Room for one converted block and 256 samples to spare: 4800 frames at 48000 Hz, for a
        // module at 16000 Hz, make 1600, so 1856 are set aside.
        capacity = int(std::ceil(blockFrames * SpeechModule::kSampleRate / inputRate)) + 256;
        m_converted.resize(std::size_t(capacity));
    }
    m_samples.resize(std::size_t(capacity));
}

SpeechAudioFeed::~SpeechAudioFeed() = default;

void SpeechAudioFeed::analyze(const float* samples, int count)
{
    const float* source = samples;
    int available = count;
    if (m_resampler) {
        available = m_resampler->convert(samples, count, m_converted.data(), int(m_converted.size()));
        if (available < 0)
            throw KorvelError(audioStepFailure(QStringLiteral("Resample"), available));
        source = m_converted.data();
    }
    // The output buffer was sized for one block and is not grown here, so a larger count would
    // write past its end.
    std::transform(source, source + available, m_samples.begin(), speechSample);
    m_module.analyze(std::span<const std::int16_t>(m_samples.data(), std::size_t(available)));
}

void recogniseFeed(SpeechModule& module, const std::function<bool()>& feed,
                   const std::function<void(const SpeechResult&)>& collect, const CancellationToken& token)
{
    // The results are read while the audio goes in, so the recogniser never waits for them.
    SpeechResultStream stream = MeetingSpeechEngine::results(module);
    std::future<void> reading = std::async(std::launch::async, [&stream, &collect] {
        while (auto result = stream.next())
            collect(*result);
    });
    std::future<void> analysis = std::async(std::launch::async, [&module, &feed] {
        try {
            if (feed())
                module.finalizeAndFinish();
            else
                module.cancelAndFinishNow(); // nothing was read
        } catch (...) {
            // Ending the module also ends its results; without this the reading task would go on
            // waiting, and so would the loop below.
            module.cancelAndFinishNow();
            throw;
        }
    });

    // Until the feed and the results are both done, a cancellation ends the recogniser at once.
    const auto done = [](std::future<void>& future) {
        return future.wait_for(kCancellationPoll) == std::future_status::ready;
    };
    bool cancelled = false;
    // While the feed runs, only its wait sets the pace; once it is done, the wait for the results
    // does. The loop goes on after a cancellation because both tasks still use references to this
    // call's arguments and locals.
    while (!done(analysis) || !done(reading)) {
        if (!cancelled && token.isCancelled()) {
            cancelled = true;
            module.cancelAndFinishNow();
        }
    }
    const std::exception_ptr analysisError = errorOf(analysis);
    const std::exception_ptr readingError = errorOf(reading);
    // The token is asked once more to catch a cancellation since the last poll. It goes before the
    // errors, which may only be a consequence of the module having been ended.
    if (cancelled || token.isCancelled())
        throw Cancelled();
    if (analysisError)
        std::rethrow_exception(analysisError);
    if (readingError)
        std::rethrow_exception(readingError);
}

} // namespace korvel
