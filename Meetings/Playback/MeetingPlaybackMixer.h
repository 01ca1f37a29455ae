#pragma once
// Mixes a meeting's tracks into one mono output stream, each track at its offset: output
// frame f plays meeting time f / rate, and a track with offset o contributes its file time
// t at meeting time o + t. Files are read and resampled to the output rate as the stream
// asks for more. Started and halted from the main thread; rendered on the output's thread.

#include "Platform/AudioPlayback/AudioPlaybackOutput.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace korvel {

class AudioFileReader;
class AudioResampler;

class MeetingPlaybackMixer final : public AudioPlaybackSource {
public:
    struct Track {
        std::unique_ptr<AudioFileReader> reader; // at least one frame, a valid rate
        double offset = 0;                       // meeting time of the file's first frame
    };

    MeetingPlaybackMixer(std::vector<Track> tracks, double outputRate);
    ~MeetingPlaybackMixer() override;

    double outputRate() const { return m_rate; }
    // Plays from meeting time `position` after `leadIn` seconds of silence, from the next
    // buffer on.
    void start(double position, double leadIn);
    // Renders silence from the next buffer on.
    void halt() { m_playing.store(false, std::memory_order_release); }

    void render(float* samples, std::size_t frames) noexcept override;

private:
    struct Source;
    void mix(Source& source, float* out, std::int64_t from, std::int64_t count) noexcept;
    void reposition(Source& source, std::int64_t trackFrame) noexcept;
    void fill(Source& source, std::int64_t count) noexcept;

    std::vector<std::unique_ptr<Source>> m_sources;
    double m_rate;
    std::atomic<bool> m_playing{false};
    std::atomic<std::int64_t> m_requestedCursor{0};
    std::atomic<std::uint64_t> m_request{0};
    std::uint64_t m_seenRequest = 0; // render thread
    std::int64_t m_cursor = 0;       // render thread: meeting frame of the next output frame
};

} // namespace korvel
