#include "Modules/Media/SpectrumAnalysis.h"

#include <fftw3.h>

#include <cmath>
#include <mutex>
#include <numbers>
#include <stdexcept>

namespace korvel {

namespace {

constexpr float kLowestEdge = 40;
constexpr float kHighestEdge = 16000;
// Scales the root of a band's summed power to the RMS of a sine in it.
constexpr float kMagnitudeScale = 0.0005638186f;

// FFTW's planner is not reentrant; this makes planning from several threads safe.
void makePlannerThreadSafe()
{
    static std::once_flag once;
    std::call_once(once, [] { fftwf_make_planner_thread_safe(); });
}

float* allocateFloats(int count)
{
    auto* values = static_cast<float*>(fftwf_malloc(sizeof(float) * std::size_t(count)));
    if (!values)
        throw std::runtime_error("FFT buffers could not be allocated");
    std::fill(values, values + count, 0.0f);
    return values;
}

} // namespace

std::array<SpectrumBinRange, MediaSpectrumFrame::kBandCount> spectrumBandBins(double sampleRate)
{
    const auto rate = float(sampleRate);
    const float top = std::min(rate * 0.5f, kHighestEdge);
    const float ratio = std::pow(top / kLowestEdge, 0.125f);
    // Clamped before the conversion, so a tiny rate can't overflow the bin index.
    const auto bin = [](float value) { return int(std::clamp(value, 0.0f, float(SpectrumAnalysis::kBinCount + 1))); };
    std::array<SpectrumBinRange, MediaSpectrumFrame::kBandCount> bins;
    for (int k = 0; k < MediaSpectrumFrame::kBandCount; ++k) {
        int lo = bin(std::floor(std::pow(ratio, float(k)) * kLowestEdge * float(SpectrumAnalysis::kBlockSize) / rate));
        int hi = bin(std::ceil(std::pow(ratio, float(k + 1)) * kLowestEdge * float(SpectrumAnalysis::kBlockSize) / rate));
        lo = std::max(lo, 1);
        hi = std::min(std::max(hi, lo + 1), SpectrumAnalysis::kBinCount);
        bins[std::size_t(k)] = {lo, hi};
    }
    return bins;
}

void SpectrumAnalysis::FreeBuffer::operator()(float* values) const
{
    fftwf_free(values);
}

void SpectrumAnalysis::DestroyPlan::operator()(fftwf_plan_s* plan) const
{
    fftwf_destroy_plan(plan);
}

SpectrumAnalysis::SpectrumAnalysis(double sampleRate)
    : m_bins(spectrumBandBins(sampleRate)), m_window(allocateFloats(kBlockSize)),
      m_windowedSamples(allocateFloats(kBlockSize)), m_spectrum(allocateFloats(2 * (kBinCount + 1))),
      m_squaredMagnitudes(allocateFloats(kBinCount))
{
    makePlannerThreadSafe();
    m_plan.reset(fftwf_plan_dft_r2c_1d(kBlockSize, m_windowedSamples.get(),
                                       reinterpret_cast<fftwf_complex*>(m_spectrum.get()), FFTW_ESTIMATE));
    if (!m_plan)
        throw std::runtime_error("the FFT could not be planned");
    for (int n = 0; n < kBlockSize; ++n)
        m_window[n] = 0.5f * (1 - std::cos(2 * std::numbers::pi_v<float> * float(n) / float(kBlockSize)));
}

const SpectrumBandMagnitudes& SpectrumAnalysis::analyze(const float* block)
{
    for (int n = 0; n < kBlockSize; ++n)
        m_windowedSamples[n] = block[n] * m_window[n];
    fftwf_execute(m_plan.get());
    // The constants count each bin at twice the plain DFT, so its power is 4·|X[k]|². The
    // Nyquist bin (kBinCount) is left out.
    for (int k = 0; k < kBinCount; ++k) {
        const float re = m_spectrum[2 * k];
        const float im = m_spectrum[2 * k + 1];
        m_squaredMagnitudes[k] = 4 * (re * re + im * im);
    }
    for (std::size_t band = 0; band < m_bins.size(); ++band) {
        const SpectrumBinRange range = m_bins[band];
        float sum = 0;
        for (int j = range.lo; j < range.hi; ++j) // empty or inverted ranges sum nothing
            sum += m_squaredMagnitudes[j];
        m_bandMagnitudes[band] = std::sqrt(sum) * kMagnitudeScale;
    }
    return m_bandMagnitudes;
}

} // namespace korvel
