#pragma once
// One block of mono samples to eight raw band magnitudes: a Hann window, a 2048-point real
// FFT (FFTW, single precision, planned once) and eight logarithmic bands from 40 Hz up to
// the Nyquist frequency or 16 kHz, whichever is lower.

#include "Modules/Media/MediaSpectrumFrame.h"

#include <array>
#include <memory>

struct fftwf_plan_s;

namespace korvel {

// The FFT bins [lo, hi) a band sums; empty when hi <= lo.
struct SpectrumBinRange {
    int lo = 0;
    int hi = 0;
    friend bool operator==(const SpectrumBinRange&, const SpectrumBinRange&) = default;
};

using SpectrumBandMagnitudes = std::array<float, MediaSpectrumFrame::kBandCount>;

// The bins of each band at a sample rate. Neighbouring bands share their edge bin; bin 0
// (DC) never counts, nor anything at or above bin 1024.
std::array<SpectrumBinRange, MediaSpectrumFrame::kBandCount> spectrumBandBins(double sampleRate);

class SpectrumAnalysis {
public:
    static constexpr int kBlockSize = 2048;
    static constexpr int kBinCount = kBlockSize / 2;

    // Plans the FFT; throws std::runtime_error when FFTW can't.
    explicit SpectrumAnalysis(double sampleRate);

    // The band magnitudes of kBlockSize samples; a full-scale sine inside one band gives
    // about its RMS, 0.707. Allocates nothing.
    const SpectrumBandMagnitudes& analyze(const float* block);

private:
    struct FreeBuffer {
        void operator()(float* values) const;
    };
    struct DestroyPlan {
        void operator()(fftwf_plan_s* plan) const;
    };
    using Buffer = std::unique_ptr<float[], FreeBuffer>;

    std::array<SpectrumBinRange, MediaSpectrumFrame::kBandCount> m_bins;
    Buffer m_window;
    Buffer m_windowedSamples;
    Buffer m_spectrum;          // kBinCount + 1 complex values, interleaved
    Buffer m_squaredMagnitudes; // kBinCount
    std::unique_ptr<fftwf_plan_s, DestroyPlan> m_plan;
    SpectrumBandMagnitudes m_bandMagnitudes{};
};

} // namespace korvel
