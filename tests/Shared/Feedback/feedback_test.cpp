#include "Shared/Feedback/ChimeSynthesis.h"
#include "Shared/Feedback/KorvelFeedback.h"
#include "Shared/Preferences/KorvelPreferences.h"

#include "Core/UserDefaults.h"
#include "Platform/Sound/SoundOutput.h"
#include "tests/App/RecordingSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvel {
namespace {

TEST(ChimeSynthesis, SamplesFollowTheDecayingPartials)
{
    // Expected samples worked out from the formula. For glass at n = 441 (t = 0.01 s):
    // 880 Hz: 0.55·e^(−0.048)·sin(2π·8.8) = −0.49856; 1760 Hz: 0.09·e^(−0.048)·sin(2π·17.6)
    // = −0.05042; the 1320 Hz partial has not started. (−0.54898·0.55)·32767 = −9893.6.
    struct Case {
        Chime chime;
        // Length in samples at 44.1 kHz: 52920 is 1.2 s and 19845 is 0.45 s.
        std::size_t length;
        std::vector<std::pair<std::size_t, qint16>> samples;
    };
    const Case cases[] = {
        {Chime::glass, 52920,
         {{0, 0}, {100, -105}, {441, -9893}, {3968, 6635}, {4000, -6789}, {4410, 3920}, {52919, 13}}},
        {Chime::bloom, 52920, {{0, 0}, {5292, -3925}, {10584, 969}, {10600, 570}, {11025, -8586}}},
        {Chime::wood, 19845, {{0, 0}, {200, 1083}, {19844, 0}}},
    };
    for (const Case& c : cases) {
        const std::vector<qint16> samples = synthesizeChime(c.chime);
        // Stops the test on a wrong length, because the loop below indexes up to the last sample,
        // such as 52919 of 52920.
        ASSERT_EQ(samples.size(), c.length) << rawValue(c.chime);
        for (const auto& [n, expected] : c.samples)
            EXPECT_EQ(samples[n], expected) << rawValue(c.chime) << " sample " << n;
    }
}

// Keeps the patterns in call order, so a test can check both the mapping and that nothing extra
// was performed.
class RecordingHaptics final : public HapticPerformer {
public:
    void perform(Pattern pattern) override { performed.push_back(pattern); }
    std::vector<Pattern> performed;
};

TEST(KorvelFeedback, PlaysTheChimeWithTheVolumeClamped)
{
    RecordingSound sound;
    RecordingHaptics haptics;
    KorvelFeedback feedback(sound, haptics);
    // NaN needs a case of its own: comparisons with it are false, so a plain clamp would let it
    // through. It has to come out as 0, while 1.7 becomes 1 and -0.2 becomes 0.
    for (double volume : {1.7, -0.2, std::numeric_limits<double>::quiet_NaN(), 0.45})
        feedback.play(Chime::wood, volume);
    EXPECT_EQ(sound.volumes, (std::vector<double>{1, 0, 0, 0.45}));
    EXPECT_EQ(sound.lastSound.sampleRate, 44100u);
    // The samples equal the plain synthesis although the last volume was 0.45: the volume travels
    // beside the sound and isn't multiplied into it.
    EXPECT_EQ(sound.lastSound.samples, synthesizeChime(Chime::wood));
}

TEST(KorvelFeedback, PlaysNoChimeWhileSilencedForARecording)
{
    RecordingSound sound;
    RecordingHaptics haptics;
    KorvelFeedback feedback(sound, haptics);
    feedback.setSilenced(true);
    feedback.play(Chime::glass, 0.5);
    EXPECT_TRUE(sound.volumes.empty());
    feedback.setSilenced(false);
    feedback.play(Chime::glass, 0.5);
    // A single entry shows that the chime asked for while silenced was dropped, not kept for
    // later.
    EXPECT_EQ(sound.volumes, std::vector<double>{0.5});
}

TEST(KorvelFeedback, HapticsFollowTheChosenActions)
{
    using Pattern = HapticPerformer::Pattern;
    RecordingSound sound;
    RecordingHaptics haptics;
    KorvelFeedback feedback(sound, haptics);
    MemoryUserDefaults defaults;
    KorvelPreferences preferences(defaults);
    const HapticAction all[] = {HapticAction::reveal, HapticAction::stretchThreshold, HapticAction::pin,
                                HapticAction::unpin};

    // With untouched preferences the four actions all give feedback.
    for (HapticAction action : all)
        feedback.haptic(action, preferences);
    EXPECT_EQ(haptics.performed,
              (std::vector<Pattern>{Pattern::alignment, Pattern::levelChange, Pattern::alignment, Pattern::alignment}));

    haptics.performed.clear();
    preferences.update([](KorvelPreferences::Values& v) { v.haptics = {HapticAction::stretchThreshold}; });
    for (HapticAction action : all)
        feedback.haptic(action, preferences);
    EXPECT_EQ(haptics.performed, std::vector<Pattern>{Pattern::levelChange});

    haptics.performed.clear();
    // An empty set means no haptics; it must not fall back to the defaults checked above.
    preferences.update([](KorvelPreferences::Values& v) { v.haptics.clear(); });
    for (HapticAction action : all)
        feedback.haptic(action, preferences);
    EXPECT_TRUE(haptics.performed.empty());
}

} // namespace
} // namespace korvel
