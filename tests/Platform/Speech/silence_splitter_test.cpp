/*
 * Checks how a stream of samples is cut into stretches of speech, using synthetic signals whose
 * cut points can be worked out by hand. A signal is pushed through the splitter in pieces of a
 * chosen size, the callback collects the stretches, and finish() is called once the input has
 * ended.
 */
#include "Platform/Speech/SilenceSplitter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvel;

namespace {

constexpr int kSplitterRate = 16000;

// Stretches of a tone (speech) and of silence, in seconds.
std::vector<std::int16_t> signal(std::initializer_list<std::pair<bool, double>> parts)
{
    std::vector<std::int16_t> samples;
    for (const auto& [tone, seconds] : parts) {
        const auto count = size_t(std::lround(seconds * kSplitterRate));
        for (size_t i = 0; i < count; ++i)
            samples.push_back(tone ? std::int16_t(8000 * std::sin(2 * M_PI * 220 * double(samples.size()) / kSplitterRate)) : 0);
    }
    return samples;
}

std::vector<SpeechStretch> split(const std::vector<std::int16_t>& samples, size_t piece)
{
    std::vector<SpeechStretch> stretches;
    SilenceSplitter splitter([&](SpeechStretch&& stretch) { stretches.push_back(std::move(stretch)); });
    for (size_t at = 0; at < samples.size(); at += piece)
        splitter.push(std::span(samples).subspan(at, std::min(piece, samples.size() - at)));
    splitter.finish();
    return stretches;
}

double seconds(std::int64_t samples) { return double(samples) / kSplitterRate; }

} // namespace

TEST(SilenceSplitter, CutsAtPausesAndKeepsAMarginOfSilence)
{
    // 1 s silence, 1 s speech, 1 s pause, speech with a short 0.3 s gap, 2 s silence.
    const auto samples = signal({{false, 1}, {true, 1}, {false, 1}, {true, 0.2}, {false, 0.3}, {true, 0.2}, {false, 2}});
    // The cuts must come out the same whether samples arrive singly, in an uneven size or all at
    // once.
    for (const size_t piece : {size_t(1), size_t(777), samples.size()}) {
        const auto stretches = split(samples, piece);
        ASSERT_EQ(stretches.size(), 2u) << piece;
        // Speech runs from 1 s to 2 s and keeps 0.25 s of silence on each side: it starts at 0.75
        // s and lasts 0.25 + 1 + 0.25 = 1.5 s.
        EXPECT_NEAR(seconds(stretches[0].startSample), 0.75, 0.011);
        EXPECT_NEAR(seconds(std::int64_t(stretches[0].samples.size())), 1.5, 0.021);
        // Speech resumes at 3 s, less the margin gives 2.75 s. The 0.3 s gap is too short to cut
        // at, so the length is 0.25 + 0.2 + 0.3 + 0.2 + 0.25 = 1.2 s.
        EXPECT_NEAR(seconds(stretches[1].startSample), 2.75, 0.011);
        EXPECT_NEAR(seconds(std::int64_t(stretches[1].samples.size())), 1.2, 0.021);
        // The samples are the signal's own.
        EXPECT_TRUE(std::equal(stretches[1].samples.begin(), stretches[1].samples.end(),
                               samples.begin() + stretches[1].startSample));
    }
}

TEST(SilenceSplitter, SilenceGivesNothingAndLongSpeechIsCutIntoJoiningStretches)
{
    EXPECT_TRUE(split(signal({{false, 5}}), 1600).empty());
    EXPECT_TRUE(split({}, 1600).empty());

    // 25.005 s are 400080 samples, so the last push brings only 80; the check on the total at the
    // end shows that this remainder is kept.
    const auto samples = signal({{true, 25.005}});
    const auto stretches = split(samples, 4000);
    ASSERT_GE(stretches.size(), 3u);
    std::int64_t next = 0;
    for (const SpeechStretch& stretch : stretches) {
        EXPECT_EQ(stretch.startSample, next) << "no sample is lost or decoded twice";
        EXPECT_LE(stretch.samples.size(), size_t(SilenceSplitter::kMaximumFrames * SilenceSplitter::kFrameSamples));
        next = stretch.startSample + std::int64_t(stretch.samples.size());
    }
    EXPECT_EQ(next, std::int64_t(samples.size()));
}
