#pragma once
// Attack, release and auto-gain of the spectrum's bands, and their onset impulses.

#include "Modules/Media/MediaSpectrumFrame.h"

#include <span>

namespace korvel {

struct MediaSpectrumDynamics {
    static constexpr float kInitialReference = 0.02f;

    // The current output.
    MediaSpectrumFrame frame = MediaSpectrumFrame::zero();
    // Each band's noise-floored magnitude from the previous block.
    std::array<float, MediaSpectrumFrame::kBandCount> previousMagnitudes{};
    // Each band's slowly followed magnitude, the yardstick for onsets.
    std::array<float, MediaSpectrumFrame::kBandCount> baseline{};
    // The auto-gain level shared by all bands.
    float reference = kInitialReference;

    // Advances by one block of `duration` seconds whose raw band magnitudes are `magnitudes`
    // (one per band; missing bands count as silent) and returns the new frame.
    MediaSpectrumFrame update(std::span<const float> magnitudes, float duration);
};

} // namespace korvel
