#pragma once
// Plays short in-memory sounds (feedback chimes) on the default output.

#include <QtGlobal>

#include <vector>

namespace korvel {

// 16-bit mono samples.
struct PcmSound {
    unsigned sampleRate = 44100;
    std::vector<qint16> samples;
};

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts the sound at `volume` (0 to 1, clamped), cutting off any sound still
    // playing. Returns at once; a sound that cannot be played is logged, not reported.
    virtual void play(PcmSound sound, double volume) = 0;
};

} // namespace korvel
