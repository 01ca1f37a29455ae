#pragma once
// One picture of the system-audio spectrum: eight smoothed band levels and eight onset
// impulses, low frequencies first.

#include <array>

namespace korvel {

struct MediaSpectrumFrame {
    static constexpr int kBandCount = 8;
    // Smoothed level of each band, 0 to just under 1.
    std::array<float, kBandCount> bands{};
    // Onset strength of each band, 0 to 1.
    std::array<float, kBandCount> impulses{};

    // Every band and impulse 0: before the first analysis and after every stop.
    static constexpr MediaSpectrumFrame zero() { return {}; }
    friend bool operator==(const MediaSpectrumFrame&, const MediaSpectrumFrame&) = default;
};

} // namespace korvel
