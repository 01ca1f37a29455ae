#pragma once
// Synthetic signals for the spectrum tests.

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace korvel::test {

// `frames` interleaved frames of `channels` channels, every channel the same sine.
inline std::vector<float> sineFrames(double frequency, double amplitude, double rate, std::size_t frames,
                                     int channels = 2, std::size_t firstFrame = 0)
{
    std::vector<float> samples(frames * std::size_t(channels));
    for (std::size_t n = 0; n < frames; ++n)
        for (int c = 0; c < channels; ++c)
            samples[n * std::size_t(channels) + std::size_t(c)] =
                float(amplitude * std::sin(2 * std::numbers::pi * frequency * double(firstFrame + n) / rate));
    return samples;
}

} // namespace korvel::test
