#include "Shared/Feedback/ChimeSynthesis.h"
#include "Shared/Feedback/KorvelFeedback.h"

#include "Platform/Sound/PulseSoundOutput.h"
#include "tests/support/TestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace korvel {
namespace {

// Largest absolute sample.
int peak(const std::vector<qint16>& samples)
{
    int largest = 0;
    for (qint16 sample : samples)
        largest = std::max(largest, std::abs(int(sample)));
    return largest;
}

// Records the default sink's monitor as 16-bit mono at 44.1 kHz into a file, so the
// recorder never stalls on a full pipe while the test waits for playback.
class MonitorRecording {
public:
    MonitorRecording()
    {
        m_recorder.setStandardOutputFile(m_dir.filePath("monitor.raw"));
        m_recorder.start("parec", {"--device=@DEFAULT_MONITOR@", "--format=s16le", "--channels=1", "--rate=44100",
                                   "--latency-msec=20"});
        // Started once the recording stream delivers.
        m_started = m_recorder.waitForStarted() && test::pumpUntil([this] { return recordedSamples() > 0; }, 60000);
    }
    bool started() const { return m_started; }

    // The samples recorded so far.
    std::vector<qint16> samples() const
    {
        const QByteArray raw = test::readFile(m_dir.filePath("monitor.raw"));
        std::vector<qint16> samples;
        for (qsizetype i = 0; i + 1 < raw.size(); i += 2)
            samples.push_back(qint16(quint8(raw[i]) | (quint8(raw[i + 1]) << 8)));
        return samples;
    }

    qint64 recordedSamples() const { return QFileInfo(m_dir.filePath("monitor.raw")).size() / 2; }

    // Records another 0.2 s, for the end of what was played to arrive, then stops.
    std::vector<qint16> stop()
    {
        const qint64 target = recordedSamples() + 44100 / 5;
        test::pumpUntil([&] { return recordedSamples() >= target; });
        m_recorder.terminate();
        m_recorder.waitForFinished();
        return samples();
    }

private:
    QTemporaryDir m_dir;
    QProcess m_recorder;
    bool m_started = false;
};

TEST(ChimePlayback, ANewSoundCutsOffTheOneStillPlaying)
{
    MonitorRecording recording;
    ASSERT_TRUE(recording.started());

    // Flat levels tell the two sounds apart in the recording: 5 s at 4000, then, once
    // that is heard, 0.2 s at 16000. (The test server's null sink starts each new
    // stream only after a pause of up to 2 s.)
    const auto near = [](qint16 sample, int level) { return std::abs(sample - level) <= level / 50; };
    PulseSoundOutput output;
    output.play(PcmSound{44100, std::vector<qint16>(5 * 44100, 4000)}, 1.0);
    // 0.2 s of the first sound is heard before the second one starts.
    ASSERT_TRUE(test::pumpUntil(
        [&] {
            const auto heard = recording.samples();
            return std::count_if(heard.begin(), heard.end(), [&](qint16 sample) { return near(sample, 4000); })
                >= 44100 / 5;
        }, 30000));
    output.play(PcmSound{44100, std::vector<qint16>(8820, 16000)}, 1.0);
    output.waitUntilIdle();

    std::size_t first = 0, second = 0, firstAfterSecond = 0;
    for (qint16 sample : recording.stop()) {
        if (near(sample, 16000))
            ++second;
        else if (near(sample, 4000))
            (second ? firstAfterSecond : first) += 1;
    }
    EXPECT_LT(first, 2 * 44100u) << "the 5 s sound stops well before its end";
    EXPECT_NEAR(double(second), 8820, 882) << "the new sound plays whole";
    EXPECT_EQ(firstAfterSecond, 0u);
}

TEST(ChimePlayback, AChimeReachesTheDefaultSinkAtItsVolume)
{
    MonitorRecording recording;
    ASSERT_TRUE(recording.started());

    PulseSoundOutput output;
    NoHapticPerformer haptics;
    KorvelFeedback feedback(output, haptics);
    feedback.play(Chime::glass, 0.5);
    output.waitUntilIdle();

    int expected = 0;
    for (qint16 sample : synthesizeChime(Chime::glass))
        expected = std::max(expected, std::abs(int(sample)) / 2);
    const int loudest = peak(recording.stop());
    EXPECT_NEAR(loudest, expected, expected * 0.05);
}

} // namespace
} // namespace korvel
