/*
 * Drives a MeetingAudioCapture through start, pause, stop and cancel against a fake audio system,
 * a fake sleep service and a hand-moved clock, then checks the outcome, the state and the track
 * files in a temporary folder. The capture reports through callbacks, so the fixture's helpers use
 * await to turn each call into a returned outcome. Tests feed buffers stamped with the manual
 * clock and advance it themselves, which lets a recording's length be checked without real time
 * passing.
 */
#include "Meetings/Capture/MeetingAudioCapture.h"
#include "Meetings/Capture/MeetingAudioCaptureError.h"
#include "tests/Meetings/Capture/CaptureAwait.h"
#include "tests/Meetings/Capture/CaptureFixtures.h"
#include "tests/Meetings/Capture/FakeCapturePlatform.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

class CaptureServiceTest : public ::testing::Test {
protected:
    // A subfolder that the fixture itself never creates, so a test begins without it. Listing a
    // missing folder gives an empty list, which is why files() can be compared with QStringList()
    // whether or not the capture made the folder.
    QString folder() const { return m_dir.filePath(QStringLiteral("Recording")); }
    QStringList files() const { return QDir(folder()).entryList(QDir::Files); }

    Outcome<void> start()
    {
        return await<void>([&](QObject* c, auto done) { capture.start(folder(), c, std::move(done)); });
    }
    Outcome<MeetingCapturedAudio> stop()
    {
        return await<MeetingCapturedAudio>([&](QObject* c, auto done) { capture.stop(c, std::move(done)); });
    }
    void cancel()
    {
        await<void>([&](QObject* c, auto done) { capture.cancel(c, std::move(done)); });
    }
    // Some audio on both sources, delivered before the next drain.
    void someAudio()
    {
        // Ten rounds of 10 ms make 0.1 s of audio. Both feeds come before the clock moves, so the
        // two sources carry the same timestamp in each round; the monitor's 960 values cover the
        // same 10 ms as the microphone's 480.
        for (int i = 0; i < 10; ++i) {
            audio.feed(QStringLiteral("mic"), std::vector<float>(480, 0.25f), clock.now());
            audio.feed(QStringLiteral("speakers.monitor"), std::vector<float>(960, 0.5f), clock.now());
            clock.advance(0.01);
        }
    }

    QTemporaryDir m_dir;
    FakeAudioCaptureSystem audio;
    FakeSystemSleep sleep;
    ManualHostClock clock{kOrigin};
    // Declared last because it is built from the three objects above it: members are destroyed in
    // reverse order, so the capture goes before them and before the temporary folder.
    MeetingAudioCapture capture{audio, sleep, clock};
};

// A start that fails leaves nothing behind: no file it created, no stream, no delay lock,
// and the capture idle again.
TEST_F(CaptureServiceTest, AFailedStartUndoesEverything)
{
    // setUp spoils one thing in an otherwise working fake; message and filesLeft are what must be
    // seen after the failed start.
    struct Case {
        const char* name;
        std::function<void(FakeAudioCaptureSystem&, const QString& folder)> setUp;
        QString message;
        QStringList filesLeft;
    };
    const Case cases[] = {
        {"existing track", [](auto&, const QString& folder) {
             // The track is there before the start, so the failure must leave it alone: undoing
             // covers only files the start itself created.
             QDir().mkpath(folder);
             writeTrack(QDir(folder).filePath("system.caf"), 48000, {0.1f, 0.2f});
         },
         errorMessage(MeetingAudioCaptureError::existingRecording), {"system.caf"}},
        {"no default source", [](auto& audio, auto&) { audio.setInput({}); },
         errorMessage(MeetingAudioCaptureError::microphoneUnavailable), {}},
        {"access refused", [](auto& audio, auto&) { audio.turnAway(AudioSystemFailure::Kind::refused); },
         errorMessage(MeetingAudioCaptureError::microphoneDenied), {}},
        {"no sound server", [](auto& audio, auto&) { audio.turnAway(AudioSystemFailure::Kind::unreachable); },
         errorMessage(MeetingAudioCaptureError::soundServerUnavailable), {}},
        {"no output", [](auto& audio, auto&) { audio.setMonitor({}); },
         errorMessage(MeetingAudioCaptureError::audioDeviceUnavailable), {}},
        {"system writer fails", [](auto& audio, auto&) {
             // The monitor exists here and only its format is refused, so the error differs from
             // that of the missing output above.
             audio.setMonitor(QStringLiteral("speakers.monitor"), AudioCaptureFormat{48000, 40});
         },
         errorMessage(MeetingAudioCaptureError::unsupportedFormat), {}},
        {"system stream fails", [](auto& audio, auto&) { audio.failRecording(QStringLiteral("speakers.monitor"), 1); },
         QStringLiteral("Start recording other apps failed (-5)."), {}},
        {"microphone stream fails", [](auto& audio, auto&) { audio.failRecording(QStringLiteral("mic"), 1); },
         QStringLiteral("Start microphone failed (-5)."), {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Both locals hide the fixture's members, so a failure set up in one case can't reach the
        // next. The sleep fake and the clock stay shared across the cases.
        FakeAudioCaptureSystem audio;
        MeetingAudioCapture capture(audio, sleep, clock);
        // Must run before setUp, which may put a track into the folder.
        QDir(folder()).removeRecursively();
        test.setUp(audio, folder());
        // The start() helper would use the fixture's capture, not this local one.
        auto outcome = await<void>([&](QObject* c, auto done) { capture.start(folder(), c, std::move(done)); });
        EXPECT_EQ(messageOf(outcome), test.message);
        EXPECT_EQ(files(), test.filesLeft);
        EXPECT_EQ(capture.state(), MeetingAudioCapture::State::idle);
        EXPECT_EQ(audio.openStreams(), 0);
        EXPECT_EQ(audio.watches(), 0);
        EXPECT_EQ(sleep.delays(), 0);
    }
}

TEST_F(CaptureServiceTest, ACancelWhileStartingEndsTheStartAndDeletesItsFiles)
{
    // Filled by the start's callback. The start isn't awaited, because the cancel has to arrive
    // while it is still under way.
    std::optional<Outcome<void>> started;
    QObject context;
    capture.start(folder(), &context, [&](Outcome<void> outcome) { started = std::move(outcome); });
    EXPECT_EQ(capture.state(), MeetingAudioCapture::State::starting);
    cancel();
    // The cancel's completion says nothing about whether the start's callback has run yet, so this
    // waits for it separately.
    ASSERT_TRUE(pumpUntil([&] { return started.has_value(); }));
    EXPECT_TRUE(started->cancelled());
    EXPECT_EQ(files(), QStringList());
    EXPECT_EQ(capture.state(), MeetingAudioCapture::State::idle);
    EXPECT_EQ(audio.openStreams(), 0);
}

TEST_F(CaptureServiceTest, OperationsFollowTheStateAndACancelAfterStopKeepsTheFiles)
{
    const auto paused = await<void>([&](QObject* c, auto done) { capture.pause(c, std::move(done)); });
    EXPECT_EQ(messageOf(paused), errorMessage(MeetingAudioCaptureError::notRecording));
    EXPECT_EQ(messageOf(stop()), errorMessage(MeetingAudioCaptureError::notRecording));
    // An idle capture answers a status query with success and a default status, whereas pause and
    // stop are errors in that state.
    auto idle = await<MeetingAudioCaptureStatus>([&](QObject* c, auto done) { capture.status(c, std::move(done)); });
    ASSERT_TRUE(idle.ok());
    EXPECT_EQ(idle.get(), MeetingAudioCaptureStatus{});

    ASSERT_EQ(messageOf(start()), "ok");
    EXPECT_EQ(capture.state(), MeetingAudioCapture::State::recording);
    // The refused second start must leave the running recording undisturbed; the steps below go on
    // with it.
    EXPECT_EQ(messageOf(start()), errorMessage(MeetingAudioCaptureError::alreadyRecording));
    const auto live = std::make_shared<MeetingLiveAudioFeed>(48);
    auto attached = await<bool>([&](QObject* c, auto done) { capture.attachLiveAudio(live, c, std::move(done)); });
    EXPECT_TRUE(attached.ok() && attached.get());
    someAudio();
    // The clock now stands 1.1 s past the start with only 0.1 s of audio fed, so a duration taken
    // from the clock would fail the check after the stop.
    clock.advance(1.0);
    auto recording = await<MeetingAudioCaptureStatus>([&](QObject* c, auto done) { capture.status(c, std::move(done)); });
    ASSERT_TRUE(recording.ok());
    EXPECT_TRUE(recording.get().isRecording);

    auto result = stop();
    ASSERT_TRUE(result.ok()) << messageOf(result).toStdString();
    EXPECT_NEAR(result.get().duration, 0.1, 1e-9) << "the audio's length, not the second without any after it";
    EXPECT_EQ(capture.state(), MeetingAudioCapture::State::idle);
    // The capture is idle by now and the stop has handed over its files, so this cancel has
    // nothing to delete.
    cancel();
    EXPECT_EQ(files(), (QStringList{"microphone.caf", "system.caf"}));
    auto afterStop = await<bool>([&](QObject* c, auto done) { capture.attachLiveAudio(live, c, std::move(done)); });
    // Passes whether the late attach fails or succeeds with false; only a successful true is
    // wrong.
    EXPECT_FALSE(afterStop.ok() && afterStop.get());
}

TEST_F(CaptureServiceTest, ACancelDuringARecordingDeletesItsFiles)
{
    ASSERT_EQ(messageOf(start()), "ok");
    someAudio();
    cancel();
    EXPECT_EQ(files(), QStringList());
    EXPECT_EQ(capture.state(), MeetingAudioCapture::State::idle);
    // The second start uses the same folder, so it also depends on the cancel having removed the
    // tracks: a leftover one would be refused as an existing recording.
    EXPECT_EQ(messageOf(start()), "ok") << "idle again";
}

} // namespace
