#include "Modules/Media/MediaSpectrumDynamics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace korvel;

namespace {

constexpr float kBlockSeconds = 2048.0f / 48000.0f; // 0.0427 s at 48 kHz

std::array<float, 8> only(int band, float magnitude)
{
    std::array<float, 8> magnitudes{};
    magnitudes[std::size_t(band)] = magnitude;
    return magnitudes;
}

} // namespace

// Silence lets the bands fall with the 0.105 s release, the impulses fade by e^(−dt/0.11)
// and the reference sink towards 0.02 with the 0.65 s time constant.
TEST(MediaSpectrumDynamics, SilenceReleasesBandsImpulsesAndGain)
{
    struct Case {
        float band, impulse, reference, dt;
    };
    for (const Case c : {Case{0.8f, 0.6f, 0.5f, kBlockSeconds}, Case{0.3f, 1.0f, 0.02f, kBlockSeconds}, Case{0.5f, 0.2f, 0.1f, 0.1f}}) {
        MediaSpectrumDynamics dynamics;
        dynamics.frame.bands.fill(c.band);
        dynamics.frame.impulses.fill(c.impulse);
        dynamics.reference = c.reference;
        const MediaSpectrumFrame frame = dynamics.update(std::array<float, 8>{}, c.dt);
        for (int i = 0; i < 8; ++i) {
            EXPECT_NEAR(frame.bands[std::size_t(i)], c.band * std::exp(-c.dt / 0.105f), 1e-6);
            EXPECT_NEAR(frame.impulses[std::size_t(i)], c.impulse * std::exp(-c.dt / 0.11f), 1e-6);
        }
        EXPECT_NEAR(dynamics.reference, 0.02f + (c.reference - 0.02f) * std::exp(-c.dt / 0.65f), 1e-6);
        EXPECT_EQ(dynamics.frame, frame);
    }

    MediaSpectrumDynamics dynamics;
    dynamics.frame.bands.fill(0.9f);
    dynamics.frame.impulses.fill(1.0f);
    for (int block = 0; block < 50; ++block) // about two seconds
        dynamics.update(std::array<float, 8>{}, kBlockSeconds);
    for (int i = 0; i < 8; ++i) {
        EXPECT_LT(dynamics.frame.bands[std::size_t(i)], 1e-6f);
        EXPECT_LT(dynamics.frame.impulses[std::size_t(i)], 1e-6f);
    }
}

// A sudden rise sets the impulse to min(rise / max(baseline, 0.008) × 0.7, 1).
TEST(MediaSpectrumDynamics, OnsetsSaturateAgainstTheBaseline)
{
    struct Case {
        float baseline, previous, rise, impulse;
    };
    for (const Case c : {Case{0.0f, 0.0f, 0.0114f, 0.0114f / 0.008f * 0.7f}, // baseline below 0.008 counts as 0.008
                         Case{0.0f, 0.0f, 0.0115f, 1.0f},
                         Case{0.1f, 0.1f, 0.1f, 0.7f},
                         Case{0.1f, 0.1f, 0.143f, 1.0f}, // saturates at about 1.43 × the baseline
                         Case{0.1f, 0.3f, -0.2f, 0.0f}}) { // a fall is no onset
        MediaSpectrumDynamics dynamics;
        dynamics.baseline[2] = c.baseline;
        dynamics.previousMagnitudes[2] = c.previous;
        // The noise floor of 0.0001 comes off the magnitude before it is compared.
        const MediaSpectrumFrame frame = dynamics.update(only(2, c.previous + c.rise + 0.0001f), kBlockSeconds);
        EXPECT_NEAR(frame.impulses[2], c.impulse, 1e-4) << c.baseline << " " << c.rise;
        EXPECT_EQ(frame.impulses[1], 0.0f);
        EXPECT_NEAR(dynamics.previousMagnitudes[2], c.previous + c.rise, 1e-6);
    }
}

// The gain follows 1.15 × the loudest band, so a steady tone settles at the same level
// whatever its loudness, until the floor of 0.02 holds the reference up for quiet ones.
TEST(MediaSpectrumDynamics, AutoGainSettlesSteadyTonesAtOneLevel)
{
    struct Case {
        float magnitude, reference, level;
    };
    for (const Case c : {Case{0.5f, 0.575f, 0.35575f}, Case{0.05f, 0.0575f, 0.35529f}, Case{0.005f, 0.02f, 0.11140f}}) {
        MediaSpectrumDynamics dynamics;
        for (int block = 0; block < 400; ++block)
            dynamics.update(only(5, c.magnitude), kBlockSeconds);
        EXPECT_NEAR(dynamics.reference, c.reference, 1e-4) << c.magnitude;
        EXPECT_NEAR(dynamics.frame.bands[5], c.level, 1e-4) << c.magnitude;
        EXPECT_EQ(dynamics.frame.bands[4], 0.0f);
        EXPECT_LT(dynamics.frame.bands[5], 1.0f);
    }

    // The attack (0.02 s) is much faster than the release (0.105 s).
    MediaSpectrumDynamics dynamics;
    dynamics.update(only(0, 0.5f), kBlockSeconds);
    EXPECT_NEAR(dynamics.frame.bands[0], 0.7652f, 1e-3) << "the release would give 0.29";
}

// A magnitude that is not a number counts as silence, and leaves the shared gain usable.
TEST(MediaSpectrumDynamics, NonFiniteMagnitudesCountAsSilence)
{
    MediaSpectrumDynamics dynamics;
    std::array<float, 8> magnitudes = only(3, 0.2f);
    magnitudes[0] = std::numeric_limits<float>::quiet_NaN();
    magnitudes[1] = std::numeric_limits<float>::infinity();
    const MediaSpectrumFrame frame = dynamics.update(magnitudes, kBlockSeconds);
    EXPECT_TRUE(std::isfinite(dynamics.reference));
    EXPECT_EQ(frame.bands[0], 0.0f);
    EXPECT_EQ(frame.bands[1], 0.0f);
    EXPECT_GT(frame.bands[3], 0.0f);
    EXPECT_TRUE(std::isfinite(frame.impulses[3]));
}
