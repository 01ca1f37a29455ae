// The system going to sleep, announced by a stand-in logind on the private session bus.

#include "Meetings/Capture/MeetingAudioCaptureWorker.h"
#include "Platform/Logind/LogindSystemSleep.h"
#include "tests/Meetings/Capture/CaptureAwait.h"
#include "tests/Meetings/Capture/CaptureFixtures.h"
#include "tests/Meetings/Capture/FakeCapturePlatform.h"
#include "tests/Platform/Logind/FakeLogind.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

TEST(CaptureSleep, SleepInterruptsTheRecordingWithItsMessageAfterWritingItOut)
{
    FakeLogind logind;
    ASSERT_TRUE(logind.running());
    LogindSystemSleep sleep(true);
    FakeAudioCaptureSystem audio;
    ManualHostClock clock(kOrigin);
    QTemporaryDir dir;
    MeetingAudioCaptureWorker worker(audio, sleep, clock);
    // A failed query becomes a default status, so callers needn't unwrap an outcome; the
    // interruption message checked further down is what tells a real interruption apart.
    const auto status = [&] {
        auto outcome = await<MeetingAudioCaptureStatus>([&](QObject* c, auto done) { worker.status(c, std::move(done)); });
        return outcome.ok() ? outcome.get() : MeetingAudioCaptureStatus{};
    };

    ASSERT_TRUE(await<void>([&](QObject* c, auto done) { worker.start(dir.path(), c, std::move(done)); }).ok());
    EXPECT_EQ(logind.heldLocks(), 1) << "sleep and shutdown wait for the recording";
    // Fifty rounds of 10 ms give 0.5 s of audio, or 50 * 480 = 24000 microphone samples, the count
    // expected in the file at the end.
    for (int i = 0; i < 50; ++i) {
        audio.feed(QStringLiteral("mic"), std::vector<float>(480, 0.25f), clock.now());
        audio.feed(QStringLiteral("speakers.monitor"), std::vector<float>(960, 0.5f), clock.now());
        clock.advance(0.01);
    }
    // Nothing here waits for the buffers to be written first, so the interruption has to bring out
    // whatever is still pending.
    logind.prepareForSleep(true);
    ASSERT_TRUE(pumpUntil([&] { return !status().isRecording; }));
    EXPECT_EQ(logind.heldLocks(), 0) << "written out; the system may sleep";
    // If elapsed time still followed the clock, it would read 30.5 s instead of 0.5 s.
    clock.advance(30);
    const MeetingAudioCaptureStatus interrupted = status();
    EXPECT_EQ(interrupted.interruptionMessage,
              QStringLiteral("This computer went to sleep. Your recording was saved up to that point."));
    EXPECT_NEAR(interrupted.elapsed, 0.5, 1e-9) << "frozen at the moment of sleep";

    // An interrupted recording still has to be stopped to get its tracks; the stop succeeds and
    // carries the sleep message as its first warning.
    auto stopped = await<MeetingCapturedAudio>([&](QObject* c, auto done) { worker.stop(c, std::move(done)); });
    ASSERT_TRUE(stopped.ok());
    // value(0) gives an empty string for an empty list, so a missing warning fails the comparison
    // without an out-of-range access.
    EXPECT_EQ(stopped.get().warnings.value(0), meetingCaptureSleepMessage());
    EXPECT_EQ(readTrack(stopped.get().microphoneURL).samples.size(), 24000u);
}
