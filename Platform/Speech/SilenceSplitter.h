#pragma once
// Cuts 16 kHz mono audio at pauses into stretches that begin and end in silence, so each
// can be recognised on its own; the silence between them is dropped. Memory stays within
// one stretch, however long the audio.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace korvel {

struct SpeechStretch {
    std::int64_t startSample = 0; // from the first sample given
    std::vector<std::int16_t> samples;
};

class SilenceSplitter {
public:
    static constexpr int kFrameSamples = 160;          // 10 ms
    static constexpr int kMarginFrames = 25;           // silence kept on each side of speech
    static constexpr int kPauseFrames = 2 * kMarginFrames; // a pause this long ends a stretch
    static constexpr int kMaximumFrames = 1000;        // a stretch is cut after 10 s ...
    static constexpr int kCutSearchFrames = 300;       // ... at the quietest of its last 3 s

    using Emit = std::function<void(SpeechStretch&&)>;

    explicit SilenceSplitter(Emit onStretch);

    void push(std::span<const std::int16_t> samples);
    // Gives the stretch in progress; the splitter can then start again from sample 0.
    void finish();
    // Whether speech has begun that no pause has ended yet.
    bool inStretch() const { return m_inStretch; }
    // Samples taken so far.
    std::int64_t position() const { return m_position + std::int64_t(m_partialFrame.size()); }

private:
    void takeFrame(const std::int16_t* frame);
    bool isSpeech(double level);
    void emitUpTo(std::int64_t endSample);
    void dropBefore(std::int64_t sample);

    Emit m_emit;
    std::vector<std::int16_t> m_partialFrame;
    std::vector<std::int16_t> m_buffer; // samples from m_bufferStart up to m_position
    std::vector<double> m_levels;       // level of each whole frame in the buffer
    std::int64_t m_bufferStart = 0;
    std::int64_t m_position = 0;
    bool m_inStretch = false;
    std::int64_t m_speechEnd = 0;
    double m_noiseFloor = -60;
};

} // namespace korvel
