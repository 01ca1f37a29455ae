/*
 * Plays a generated tone through a real sound server connection and listens to the result while
 * the server's loop is held. The store reaches the server through the output, which shares its
 * connection with the test, so the hold blocks the loop the playback depends on. The clip must be
 * on disk before the store is made, and the store must be idle before its list is read.
 */
#include "Modules/Recorder/VoiceRecorderStore.h"
#include "Platform/AacAudio/PulseVoiceAudio.h"
#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "Platform/PulseAudio/PulseAudioPlaybackOutput.h"
#include "Platform/PulseAudio/PulseConnection.h"
#include "Storage/HistoryDatabase.h"
#include "tests/Modules/Recorder/RecorderAudioFixture.h"
#include "tests/support/PulseTestParts.h"
#include "tests/support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <numbers>

using namespace korvel;
using namespace korvel::test;

// Opening a clip opens a stream on the sound server: with the server's loop held by another
// thread, play and seek return, and the clip plays from the sought place once the loop is free.
TEST(RecorderPlaybackPulse, PlayAndSeekReturnWhileTheServerLoopIsHeld)
{
    TemporaryHome home;
    const QString folder = home.path() + QStringLiteral("/Recordings");
    QDir().mkpath(folder);
    // Ten seconds of a steady 440 Hz sine at amplitude 0.3, so a seek to 3 lands well inside the
    // clip and the monitor has one known pitch to look for.
    std::vector<float> tone(10 * AacFileWriter::kSampleRate);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = float(0.3 * std::sin(2 * std::numbers::pi * 440 * double(i) / AacFileWriter::kSampleRate));
    writeRecorderAudio(folder + QStringLiteral("/6A0B7C2E-3333-4000-8000-0000000000D1.m4a"), 10, tone);

    auto connection = std::make_shared<PulseConnection>();
    PulseAudioCaptureSystem capture;
    PulseAudioPlaybackOutput output(connection);
    VoiceRecorderStore store(std::make_shared<PulseVoiceAudio>(capture, output), folder,
                             [] { return std::make_unique<HistoryDatabase>(); });
    ASSERT_TRUE(pumpUntil([&] { return store.isIdle(); }));
    ASSERT_EQ(store.recordingCount(), 1);
    const RecorderRecording clip = store.recordings().front();
    MonitorRecording recording;
    {
        // Taken on the context the output plays through. The hold has to end before the waits
        // below, which need the loop running.
        LoopHold hold(connection->context());
        store.play(clip);
        store.seek(clip, 3, false);
        EXPECT_TRUE(hold.release()) << "play or seek waited for the server loop";
    }
    // Past 3.3 rather than 3, so the position must have moved on from the sought place.
    EXPECT_TRUE(pumpUntil([&] { return store.isPlaying() && store.playbackTime() > 3.3; }, 30000));
    EXPECT_EQ(store.errorMessage(), QString());
    EXPECT_TRUE(pumpUntil([&] { return recording.hears(440); }, 30000)) << "the clip plays once the loop is free";
    store.stopPlayback();
}
