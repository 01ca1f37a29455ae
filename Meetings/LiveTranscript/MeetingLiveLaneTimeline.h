#pragma once
// Places one track's live chunks on a continuous timeline at the recogniser's rate and
// converts them to it. The resampler is kept from chunk to chunk, so its filter runs on; a
// gap of more than the tolerance restarts the timeline at the chunk's own time with a fresh
// resampler, and audio that was already sent is skipped.

#include "Meetings/Capture/MeetingLiveAudioQueue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace korvel {

class AudioResampler;

class MeetingLiveLaneTimeline {
public:
    static constexpr double kTolerance = 0.05;  // seconds
    static constexpr int kOutputHeadroom = 64; // frames

    struct Buffer {
        std::int64_t startFrame = 0; // in frames of the output rate
        std::vector<float> samples;
    };

    explicit MeetingLiveLaneTimeline(double outputRate);
    ~MeetingLiveLaneTimeline();
    MeetingLiveLaneTimeline(MeetingLiveLaneTimeline&&) noexcept;
    MeetingLiveLaneTimeline& operator=(MeetingLiveLaneTimeline&&) noexcept;

    // The converted chunk with its place, or nothing when it lies wholly behind the
    // timeline or cannot be converted; the position then stays.
    std::optional<Buffer> convert(const MeetingLiveAudioQueue::Chunk& chunk);

    std::optional<std::int64_t> nextFrame() const { return m_nextFrame; }
    // How many resamplers this timeline has made: a new one after a gap or a rate change.
    int resamplersMade() const { return m_resamplersMade; }

private:
    double m_outputRate;
    std::unique_ptr<AudioResampler> m_resampler;
    std::optional<std::int64_t> m_nextFrame;
    int m_resamplersMade = 0;
};

} // namespace korvel
