/*
 * Plays a chime through the real PulseAudio output while a parec process records the default
 * sink's monitor, then compares the loudest recorded sample with the loudest synthesized one at
 * half volume.
 */
#include "App/Feedback/ChimeSynthesis.h"
#include "App/Feedback/KorvelFeedback.h"

#include "Platform/Sound/PulseSoundOutput.h"
#include "tests/support/TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cstdlib>

namespace korvel {
namespace {

// Largest absolute 16-bit sample in raw little-endian mono data.
int peak(const QByteArray& raw)
{
    int largest = 0;
    // A trailing odd byte is skipped. The cast restores the sign: bytes 00 80 combine to 32768 and
    // become -32768.
    for (qsizetype i = 0; i + 1 < raw.size(); i += 2)
        largest = std::max(largest, std::abs(int(qint16(quint8(raw[i]) | (quint8(raw[i + 1]) << 8)))));
    return largest;
}

TEST(ChimePlayback, AChimeReachesTheDefaultSinkAtItsVolume)
{
    QProcess recorder;
    recorder.start("parec", {"--device=@DEFAULT_MONITOR@", "--format=s16le", "--channels=1", "--rate=44100",
                             "--latency-msec=20"});
    ASSERT_TRUE(recorder.waitForStarted());
    test::pumpFor(300); // let the recording stream settle

    PulseSoundOutput output;
    NoHapticPerformer haptics;
    KorvelFeedback feedback(output, haptics);
    feedback.play(Chime::glass, 0.5);
    output.waitUntilIdle();
    test::pumpFor(200);
    recorder.terminate();
    ASSERT_TRUE(recorder.waitForFinished());

    // Volume 0.5 halves the peak, so a loudest sample of -20000 expects 10000, give or take 500.
    int expected = 0;
    for (qint16 sample : synthesizeChime(Chime::glass))
        expected = std::max(expected, std::abs(int(sample)) / 2);
    const int loudest = peak(recorder.readAllStandardOutput());
    EXPECT_NEAR(loudest, expected, expected * 0.05);
}

} // namespace
} // namespace korvel
