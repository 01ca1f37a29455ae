#include "Modules/Media/SpectrumAnalysis.h"
#include "tests/Modules/Media/SpectrumSignals.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace korvel;

namespace {

using Bins = std::array<SpectrumBinRange, 8>;

struct BinCase {
    double rate;
    Bins bins;
};

void PrintTo(const BinCase& c, std::ostream* out)
{
    *out << c.rate << " Hz";
}

class BandBins : public ::testing::TestWithParam<BinCase> {};

} // namespace

// Neighbouring bands share their edge bin; 32 kHz and below reach up to the Nyquist
// frequency, above it 16 kHz.
TEST_P(BandBins, FollowTheLogarithmicEdges)
{
    EXPECT_EQ(spectrumBandBins(GetParam().rate), GetParam().bins);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, BandBins,
    ::testing::Values(
        BinCase{48000, {{{1, 4}, {3, 8}, {7, 17}, {16, 35}, {34, 73}, {72, 153}, {152, 323}, {322, 683}}}},
        BinCase{44100, {{{1, 4}, {3, 9}, {8, 18}, {17, 38}, {37, 79}, {78, 167}, {166, 352}, {351, 744}}}},
        BinCase{32000, {{{2, 6}, {5, 12}, {11, 25}, {24, 52}, {51, 109}, {108, 229}, {228, 485}, {484, 1024}}}},
        // Bin 0 never counts, so the lowest band starts at bin 1 even when it would start below.
        BinCase{96000, {{{1, 2}, {1, 4}, {3, 9}, {8, 18}, {17, 37}, {36, 77}, {76, 162}, {161, 342}}}}),
    [](const ::testing::TestParamInfo<BinCase>& info) { return std::to_string(int(info.param.rate)) + "Hz"; });

// Below 80 Hz the lowest edge lies above the last bin: every band is empty, not inverted
// into a sum out of range, and reads 0 however loud the block.
TEST(SpectrumAnalysis, RatesTooLowForTheLowestEdgeGiveEmptyBandsAndSilence)
{
    for (const double rate : {40.0, 79.0, 1.0, 1e-30}) {
        for (const SpectrumBinRange range : spectrumBandBins(rate))
            EXPECT_LE(range.hi, range.lo) << rate;
        SpectrumAnalysis analysis(rate);
        const auto block = test::sineFrames(rate / 4, 1.0, rate, SpectrumAnalysis::kBlockSize, 1);
        for (const float magnitude : analysis.analyze(block.data()))
            EXPECT_EQ(magnitude, 0.0f) << rate;
    }
    for (const double rate : {100.0, 8000.0, 16000.0, 192000.0})
        for (const SpectrumBinRange range : spectrumBandBins(rate)) {
            EXPECT_GE(range.lo, 1) << rate;
            EXPECT_LE(range.hi, SpectrumAnalysis::kBinCount) << rate;
        }
}

// A sine inside one band reads as its RMS there; the bands away from it stay near 0.
TEST(SpectrumAnalysis, ASineReadsAsItsRmsInItsOwnBand)
{
    struct Case {
        double rate, frequency, amplitude;
        int band;
    };
    for (const Case c : {Case{48000, 1000, 0.5, 4}, Case{48000, 100, 1.0, 1}, Case{48000, 5000, 0.25, 6},
                         Case{44100, 1000, 0.5, 4}, Case{44100, 10000, 0.8, 7}}) {
        SpectrumAnalysis analysis(c.rate);
        const auto block = test::sineFrames(c.frequency, c.amplitude, c.rate, SpectrumAnalysis::kBlockSize, 1);
        const SpectrumBandMagnitudes magnitudes = analysis.analyze(block.data());
        EXPECT_NEAR(magnitudes[std::size_t(c.band)], c.amplitude / std::sqrt(2.0), 0.02 * c.amplitude)
            << c.rate << " Hz, " << c.frequency << " Hz";
        for (int band = 0; band < 8; ++band) {
            if (std::abs(band - c.band) > 1) {
                EXPECT_LT(magnitudes[std::size_t(band)], 0.01 * c.amplitude) << c.frequency << " Hz, band " << band;
            }
        }
    }
}

// Bin 0 (DC) never counts: an offset reaches only band 0, through the window's leak into
// bin 1. A block analysed twice gives the same figures (no state leaks between blocks).
TEST(SpectrumAnalysis, IgnoresDirectCurrentAndKeepsNoStateBetweenBlocks)
{
    SpectrumAnalysis analysis(48000);
    const std::vector<float> offset(SpectrumAnalysis::kBlockSize, 0.5f);
    const SpectrumBandMagnitudes magnitudes = analysis.analyze(offset.data());
    EXPECT_NEAR(magnitudes[0], 0.5 * 0.5774, 0.001) << "bin 1 only: half the offset's, times the bin's share";
    for (std::size_t band = 1; band < magnitudes.size(); ++band)
        EXPECT_LT(magnitudes[band], 1e-4f) << band;

    const auto tone = test::sineFrames(1000, 0.5, 48000, SpectrumAnalysis::kBlockSize, 1);
    const SpectrumBandMagnitudes first = analysis.analyze(tone.data());
    analysis.analyze(offset.data());
    EXPECT_EQ(analysis.analyze(tone.data()), first);
}
