/*
 * Turns each block of band magnitudes into smoothed levels and onset impulses. update() first
 * moves the shared reference, then measures every band against it, and keeps its results as the
 * starting point of the next call, so blocks must arrive in order. The smoothing factors come from
 * the block's duration, so the speed of the response doesn't hang on block size.
 */
#include "Modules/Media/MediaSpectrumDynamics.h"

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {
constexpr float kNoiseFloor = 0.0001f;
constexpr float kGainTimeConstant = 0.65f;
constexpr float kGainHeadroom = 1.15f;
constexpr float kLevelExponent = 1.35f;
constexpr float kAttackTimeConstant = 0.02f;
constexpr float kReleaseTimeConstant = 0.105f;
constexpr float kSmallestBaseline = 0.008f;
constexpr float kOnsetScale = 0.7f;
constexpr float kImpulseTimeConstant = 0.11f;
} // namespace

MediaSpectrumFrame MediaSpectrumDynamics::update(std::span<const float> magnitudes, float duration)
{
    const float a = std::exp(-duration / kGainTimeConstant);
    // A magnitude that is not a finite number counts as silence, so one bad block can't
    // leave the shared reference, and with it every band, stuck at NaN.
    float largest = 0;
    for (const float magnitude : magnitudes)
        if (std::isfinite(magnitude))
            largest = std::max(largest, magnitude);
    // The lower bound keeps the reference from sinking towards zero in silence, where it would
    // blow up the ratio below. A largest magnitude of 0.1 gives a target of 0.115.
    const float target = std::max(kGainHeadroom * largest, kInitialReference);
    reference += (1 - a) * (target - reference);

    const float impulseDecay = std::exp(-duration / kImpulseTimeConstant);
    for (std::size_t i = 0; i < frame.bands.size(); ++i) {
        const float difference = i < magnitudes.size() ? magnitudes[i] - kNoiseFloor : 0.0f;
        const float c = std::isfinite(difference) ? std::max(difference, 0.0f) : 0.0f;
        const float ratio = c / reference;
        // Squeezes any ratio into 0 to 1: a magnitude equal to the reference gives 0.5, and the
        // exponent lowers that to about 0.39.
        const float level = std::pow(ratio / (ratio + 1), kLevelExponent);

        float& band = frame.bands[i];
        // A band rises with the shorter time constant and falls with the longer one.
        const float tau = band < level ? kAttackTimeConstant : kReleaseTimeConstant;
        band += (level - band) * (1 - std::exp(-duration / tau));

        // Must run before the baseline and previous magnitude are updated below, since it measures
        // the rise since the last block. A rise of 0.01 over a baseline of 0.01 gives 0.7; the
        // smallest baseline stops tiny rises in a quiet band from counting as full onsets.
        const float onset =
            std::min(std::max(c - previousMagnitudes[i], 0.0f) / std::max(baseline[i], kSmallestBaseline) * kOnsetScale,
                     1.0f);
        frame.impulses[i] = std::max(onset, frame.impulses[i] * impulseDecay);
        baseline[i] += (1 - a) * (c - baseline[i]);
        previousMagnitudes[i] = c;
    }
    return frame;
}

} // namespace korvel
