/*
 * Converts chunks with their own rates and media times into buffers counted in output frames.
 * convert() compares a chunk's start with m_nextFrame to continue, restart or skip, resamples what
 * remains and advances by the frames actually produced, so neighbouring buffers join exactly.
 */
#include "Meetings/LiveTranscript/MeetingLiveLaneTimeline.h"

#include "Platform/AudioConverter/AudioResampler.h"

#include <cmath>

namespace korvel {

MeetingLiveLaneTimeline::MeetingLiveLaneTimeline(double outputRate) : m_outputRate(outputRate) {}
MeetingLiveLaneTimeline::~MeetingLiveLaneTimeline() = default;
MeetingLiveLaneTimeline::MeetingLiveLaneTimeline(MeetingLiveLaneTimeline&&) noexcept = default;
MeetingLiveLaneTimeline& MeetingLiveLaneTimeline::operator=(MeetingLiveLaneTimeline&&) noexcept = default;

std::optional<MeetingLiveLaneTimeline::Buffer> MeetingLiveLaneTimeline::convert(const MeetingLiveAudioQueue::Chunk& chunk)
{
    // The negated comparison also refuses a rate that is not a number.
    if (!(chunk.sampleRate > 0) || !std::isfinite(chunk.mediaTime) || chunk.samples.empty())
        return std::nullopt;
    const double rate = m_outputRate;
    const auto startFrame = std::int64_t(std::llround(chunk.mediaTime * rate));
    // Within this distance the chunk's own time is ignored and the audio simply continues. At
    // 16000 frames a second it is 800 frames.
    const auto tolerance = std::int64_t(rate * kTolerance);
    size_t skipped = 0;
    if (!m_nextFrame) {
        m_nextFrame = startFrame;
    } else if (const std::int64_t next = *m_nextFrame; startFrame > next + tolerance) {
        m_resampler.reset();
        m_nextFrame = startFrame;
    } else if (startFrame < next - tolerance) {
        // Converts the overlap into input samples: 1600 frames behind at 16000 is 4800 samples of
        // a 48000 chunk. A chunk no longer than that holds nothing new.
        const double behind = chunk.sampleRate * double(next - startFrame) / rate;
        const auto skip = std::llround(behind);
        if (skip >= std::int64_t(chunk.samples.size()))
            return std::nullopt;
        skipped = size_t(skip);
    }

    if (!m_resampler || m_resampler->inputRate() != chunk.sampleRate) {
        try {
            m_resampler = std::make_unique<AudioResampler>(chunk.sampleRate, rate);
            ++m_resamplersMade;
        } catch (...) {
            m_resampler.reset();
            return std::nullopt;
        }
    }

    const auto count = int(chunk.samples.size() - skipped);
    const auto capacity = int(std::ceil(rate * count / chunk.sampleRate)) + kOutputHeadroom;
    Buffer buffer{*m_nextFrame, std::vector<float>(size_t(capacity))};
    const int produced = m_resampler->convert(chunk.samples.data() + skipped, count, buffer.samples.data(), capacity);
    if (produced <= 0)
        return std::nullopt;
    buffer.samples.resize(size_t(produced));
    *m_nextFrame += produced;
    return buffer;
}

} // namespace korvel
