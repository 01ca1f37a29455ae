#include "Meetings/Capture/MeetingAudioCaptureError.h"
#include "tests/Meetings/Capture/CaptureWorkerFixture.h"
#include "tests/support/SmallDisk.h"

#include <QFileInfo>

using namespace korvel;
using namespace korvel::test;

TEST_F(CaptureWorkerTest, RecordsBothTracksInRecordingTimeWithPausesCutOut)
{
    ASSERT_EQ(messageOf(start()), "ok");
    EXPECT_EQ(sleep.delays(), 1) << "sleep and shutdown wait for the recording";
    feed(1.0, {{kMicrophone, 0.25f}, {kMonitor, 0.5f}});
    pause();
    feed(0.5, {{kMicrophone, 0.9f}, {kMonitor, 0.9f}});
    const MeetingAudioCaptureStatus paused = status();
    EXPECT_TRUE(paused.isPaused);
    EXPECT_EQ(paused.microphoneLevel, 0.0f);
    EXPECT_NEAR(paused.elapsed, 1.0, 1e-9);
    resume();
    feed(1.0, {{kMicrophone, 0.25f}, {kMonitor, 0.5f}});
    const MeetingAudioCaptureStatus running = status();
    EXPECT_NEAR(running.microphoneLevel, 0.25f, 1e-5);
    EXPECT_NEAR(running.systemLevel, 0.5f, 1e-5);

    auto result = stop();
    ASSERT_TRUE(result.ok()) << messageOf(result).toStdString();
    const MeetingCapturedAudio& audioResult = result.get();
    EXPECT_NEAR(audioResult.duration, 2.0, 1e-9);
    EXPECT_EQ(audioResult.warnings, QStringList());
    EXPECT_EQ(audioResult.microphoneOffset, 0.0);
    EXPECT_EQ(audioResult.systemOffset, 0.0);
    const TrackContents microphone = readTrack(audioResult.microphoneURL);
    const TrackContents system = readTrack(audioResult.systemURL);
    EXPECT_EQ(microphone.sampleRate, 48000);
    EXPECT_EQ(microphone.samples.size(), 96000u);
    EXPECT_EQ(framesAt(microphone.samples, 0.25f), 96000);
    EXPECT_EQ(system.samples.size(), 96000u);
    EXPECT_EQ(framesAt(system.samples, 0.5f), 96000) << "stereo is mixed down to mono";
    EXPECT_EQ(sleep.delays(), 0);
    EXPECT_EQ(audio.openStreams(), 0);
}

// The streams stop first, then both rings are written out whole: buffers that arrived just
// before the stop reach both files, the system track's included.
TEST_F(CaptureWorkerTest, TheLastBuffersOfBothSourcesReachTheFilesAtStop)
{
    ASSERT_EQ(messageOf(start()), "ok");
    feed(0.2, {{kMicrophone, 0.25f}, {kMonitor, 0.5f}});
    for (int i = 0; i < 30; ++i) { // 0.3 s with no drain in between
        audio.feed(kMicrophone, std::vector<float>(480, 0.75f), clock.now());
        audio.feed(kMonitor, std::vector<float>(960, 0.75f), clock.now());
        clock.advance(0.01);
    }
    auto result = stop();
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(framesAt(readTrack(result.get().microphoneURL).samples, 0.75f), 30 * 480);
    EXPECT_EQ(framesAt(readTrack(result.get().systemURL).samples, 0.75f), 30 * 480);
}

TEST_F(CaptureWorkerTest, AStopWithOneEmptyTrackWarnsAndOneWithNoneDeletesBoth)
{
    ASSERT_EQ(messageOf(start()), "ok");
    feed(0.5, {{kMicrophone, 0.25f}});
    auto result = stop();
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.get().warnings, QStringList{noSystemAudioWarning()});
    EXPECT_TRUE(QFileInfo::exists(trackPath("microphone.caf")));
    EXPECT_TRUE(QFileInfo::exists(trackPath("system.caf")));

    QDir(folder()).removeRecursively();
    ASSERT_EQ(messageOf(start()), "ok");
    clock.advance(1.0);
    auto empty = stop();
    EXPECT_EQ(messageOf(empty), errorMessage(MeetingAudioCaptureError::noAudio));
    EXPECT_FALSE(QFileInfo::exists(trackPath("microphone.caf")));
    EXPECT_FALSE(QFileInfo::exists(trackPath("system.caf")));
}

TEST_F(CaptureWorkerTest, SleepInterruptsWithItsMessageFreezesTimeAndLetsTheSystemGo)
{
    ASSERT_EQ(messageOf(start()), "ok");
    feed(1.0, {{kMicrophone, 0.25f}, {kMonitor, 0.5f}});
    // The microphone is off, waiting for its retry, when the computer goes to sleep.
    audio.failRecording(kMicrophone, 5);
    audio.sendStreamEvent(kMicrophone, AudioStreamEvent::failed);
    status();
    EXPECT_EQ(audio.recordCalls(kMicrophone), 2);
    sleep.announce(true);
    ASSERT_TRUE(pumpUntil([&] { return !status().isRecording; }));
    EXPECT_EQ(sleep.delays(), 0) << "the rings were written out, sleep may go on";
    clock.advance(5.0);
    const MeetingAudioCaptureStatus interrupted = status();
    EXPECT_EQ(interrupted.interruptionMessage, meetingCaptureSleepMessage());
    EXPECT_NEAR(interrupted.elapsed, 1.0, 1e-9);
    EXPECT_EQ(audio.openStreams(), 0);
    drain();
    EXPECT_EQ(audio.recordCalls(kMicrophone), 2) << "no retry after the interruption";

    auto result = stop();
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.get().warnings, QStringList{meetingCaptureSleepMessage()});
    EXPECT_NEAR(result.get().duration, 1.0, 1e-9);
    EXPECT_EQ(readTrack(result.get().microphoneURL).samples.size(), 48000u);
}

// The process stood still for three minutes (SIGSTOP) with no audio arriving, and the
// recording is stopped as soon as it runs again: the saved duration is the audio's, not the
// time the clock moved on.
TEST_F(CaptureWorkerTest, TimeWithNoAudioAtTheEndDoesNotCountInTheDuration)
{
    ASSERT_EQ(messageOf(start()), "ok");
    feed(1.0, {{kMicrophone, 0.25f}, {kMonitor, 0.5f}});
    clock.advance(180.0);
    auto result = stop();
    ASSERT_TRUE(result.ok());
    EXPECT_NEAR(result.get().duration, 1.0, 1e-9);
    EXPECT_EQ(readTrack(result.get().microphoneURL).samples.size(), 48000u);
    EXPECT_EQ(readTrack(result.get().systemURL).samples.size(), 48000u);
}

// A disk that fills up ends the recording with a message that says so and how much was
// saved; what reached the files stays readable.
TEST_F(CaptureWorkerTest, AFullDiskEndsTheRecordingSayingSoAndHowMuchWasSaved)
{
    SmallDisk disk(1024 * 1024); // room for about two and a half seconds of both tracks
    if (!disk.isMounted())
        GTEST_SKIP() << "mounting a small disk needs root";
    const QString folder = disk.filePath(QStringLiteral("Recording"));
    ASSERT_EQ(messageOf(await<void>([&](QObject* c, auto done) { worker->start(folder, c, std::move(done)); })), "ok");
    feed(5.0, {{kMicrophone, 0.25f}, {kMonitor, 0.5f}});
    const MeetingAudioCaptureStatus interrupted = status();
    EXPECT_FALSE(interrupted.isRecording);
    ASSERT_TRUE(interrupted.interruptionMessage);
    EXPECT_TRUE(interrupted.interruptionMessage->startsWith(QStringLiteral("The disk is full."))) << interrupted.interruptionMessage->toStdString();

    auto result = stop();
    ASSERT_TRUE(result.ok()) << messageOf(result).toStdString();
    const double saved = result.get().duration;
    EXPECT_GT(saved, 1.0);
    EXPECT_LT(saved, 3.0);
    EXPECT_EQ(*interrupted.interruptionMessage, diskFullMessage(saved));
    EXPECT_EQ(result.get().warnings, QStringList{diskFullMessage(saved)});
    for (const auto& [url, level] : {std::pair{result.get().microphoneURL, 0.25f}, {result.get().systemURL, 0.5f}}) {
        const TrackContents track = readTrack(url);
        EXPECT_GE(double(track.samples.size()) / 48000, saved - 0.5);
        EXPECT_EQ(framesAt(track.samples, level), qsizetype(track.samples.size()));
    }
}

TEST_F(CaptureWorkerTest, LiveAudioAttachesOnlyWhileRecordingAndDetachesOnlyItsOwnFeed)
{
    const auto first = std::make_shared<MeetingLiveAudioFeed>(48);
    const auto second = std::make_shared<MeetingLiveAudioFeed>(48);
    const auto attach = [&](const std::shared_ptr<MeetingLiveAudioFeed>& feed) {
        auto outcome = await<bool>([&](QObject* c, auto done) { worker->attachLiveAudio(feed, c, std::move(done)); });
        return outcome.ok() && outcome.get();
    };
    const auto detach = [&](const std::shared_ptr<MeetingLiveAudioFeed>& feed) {
        await<void>([&](QObject* c, auto done) { worker->detachLiveAudio(feed, c, std::move(done)); });
    };
    EXPECT_FALSE(attach(first)) << "not recording yet";
    ASSERT_EQ(messageOf(start()), "ok");
    EXPECT_TRUE(attach(first));
    EXPECT_TRUE(attach(second));
    detach(first); // no longer attached: leaves the second in place
    feed(0.5, {{kMicrophone, 0.25f}, {kMonitor, 0.5f}});
    EXPECT_TRUE(first->microphone->take().empty());
    EXPECT_FALSE(second->microphone->take().empty());
    EXPECT_FALSE(second->system->take().empty());
    detach(second);
    feed(0.5, {{kMicrophone, 0.25f}, {kMonitor, 0.5f}});
    EXPECT_TRUE(second->microphone->take().empty());

    sleep.announce(true);
    ASSERT_TRUE(pumpUntil([&] { return !status().isRecording; }));
    EXPECT_FALSE(attach(first)) << "interrupted";
}

// Watchers: a device event for the device already recorded does nothing; a new default
// device, or an event of the stream itself, rebuilds only that source.
TEST_F(CaptureWorkerTest, DeviceAndStreamEventsRebuildOnlyTheSourceThatChanged)
{
    ASSERT_EQ(messageOf(start()), "ok");
    audio.sendDeviceEvent(AudioDeviceEvent::defaultInputChanged);
    audio.sendDeviceEvent(AudioDeviceEvent::defaultOutputChanged);
    status(); // after the events' jobs
    EXPECT_EQ(audio.recordCalls(kMicrophone), 1);
    EXPECT_EQ(audio.recordCalls(kMonitor), 1);

    audio.setInput(QStringLiteral("headset"), AudioCaptureFormat{16000, 1});
    audio.sendDeviceEvent(AudioDeviceEvent::defaultInputChanged);
    status();
    EXPECT_EQ(audio.recordCalls(QStringLiteral("headset")), 1);
    EXPECT_EQ(audio.recordCalls(kMonitor), 1);

    // A stream that fails is rebuilt at once, and the events of a replaced stream count no
    // more; a move or suspension waits until the stream has run for a second.
    for (AudioStreamEvent event : {AudioStreamEvent::failed, AudioStreamEvent::moved, AudioStreamEvent::suspended})
        audio.sendStreamEvent(kMonitor, event);
    status();
    EXPECT_EQ(audio.recordCalls(kMonitor), 2);
    audio.sendStreamEvent(kMonitor, AudioStreamEvent::suspended);
    status();
    EXPECT_EQ(audio.recordCalls(kMonitor), 2) << "the new stream has not settled";
    clock.advance(1.0);
    drain();
    EXPECT_EQ(audio.recordCalls(kMonitor), 3);
    clock.advance(1.0);
    audio.sendStreamEvent(kMonitor, AudioStreamEvent::moved);
    status();
    EXPECT_EQ(audio.recordCalls(kMonitor), 4);
    audio.breakStream(kMonitor); // lost audio is a gap in the stream, not a reason to rebuild it
    drain();
    EXPECT_EQ(audio.recordCalls(kMonitor), 4);
    EXPECT_EQ(audio.recordCalls(QStringLiteral("headset")), 1);
    EXPECT_TRUE(status().isRecording);
}

// A source rebuilt while paused drops what it delivers until the resume.
TEST_F(CaptureWorkerTest, ASourceRebuiltDuringAPauseStaysPausedUntilTheResume)
{
    ASSERT_EQ(messageOf(start()), "ok");
    feed(1.0, {{kMicrophone, 0.25f}, {kMonitor, 0.5f}});
    pause();
    audio.sendStreamEvent(kMicrophone, AudioStreamEvent::failed);
    status();
    EXPECT_EQ(audio.recordCalls(kMicrophone), 2);
    feed(1.0, {{kMicrophone, 0.9f}, {kMonitor, 0.9f}});
    resume();
    feed(1.0, {{kMicrophone, 0.25f}, {kMonitor, 0.5f}});
    auto result = stop();
    ASSERT_TRUE(result.ok());
    const TrackContents microphone = readTrack(result.get().microphoneURL);
    EXPECT_EQ(framesAt(microphone.samples, 0.9f), 0);
    EXPECT_EQ(microphone.samples.size(), 96000u);
    EXPECT_EQ(framesAt(microphone.samples, 0.25f), 96000);
}

// The microphone is restarted after more than 5 s of unpaused recording time without a
// sample; time spent paused does not count, and neither does the time before a resume.
TEST_F(CaptureWorkerTest, ASilentMicrophoneIsRestartedAfterFiveSecondsOfRecordingTime)
{
    ASSERT_EQ(messageOf(start()), "ok");
    feed(1.0, {{kMicrophone, 0.25f}, {kMonitor, 0.5f}});
    pause();
    feed(4.0, {{kMonitor, 0.5f}});
    resume();
    feed(4.0, {{kMonitor, 0.5f}});
    EXPECT_EQ(audio.recordCalls(kMicrophone), 1) << "4 s since the resume";
    // The health check runs at most once a second, so the restart comes within a second
    // after the fifth.
    double since = 4.0;
    while (audio.recordCalls(kMicrophone) == 1 && since < 8) {
        feed(0.1, {{kMonitor, 0.5f}});
        since += 0.1;
    }
    EXPECT_EQ(audio.recordCalls(kMicrophone), 2);
    EXPECT_GT(since, 5.0);
    EXPECT_LE(since, 6.15);
    EXPECT_EQ(audio.recordCalls(kMonitor), 1) << "the system source kept running";
}

// A failed restart leaves the microphone off and is retried about once a second while the
// system track goes on; the microphone's missing time becomes silence in its file.
TEST_F(CaptureWorkerTest, AFailedRestartIsRetriedEverySecondAndTheGapIsSilence)
{
    ASSERT_EQ(messageOf(start()), "ok");
    feed(1.0, {{kMicrophone, 0.25f}, {kMonitor, 0.5f}});
    audio.failRecording(kMicrophone, 2);
    audio.sendStreamEvent(kMicrophone, AudioStreamEvent::failed);
    feed(0.5, {{kMicrophone, 0.25f}, {kMonitor, 0.5f}});
    EXPECT_EQ(audio.recordCalls(kMicrophone), 2) << "no retry within the first second";
    double off = 0.5;
    while (audio.recordCalls(kMicrophone) < 4 && off < 6) {
        feed(0.1, {{kMicrophone, 0.25f}, {kMonitor, 0.5f}});
        off += 0.1;
    }
    EXPECT_EQ(audio.recordCalls(kMicrophone), 4);
    EXPECT_GE(off, 2.0) << "two retries a second apart";
    EXPECT_LE(off, 4.1);
    feed(1.0, {{kMicrophone, 0.25f}, {kMonitor, 0.5f}});

    auto result = stop();
    ASSERT_TRUE(result.ok());
    const double seconds = 2.0 + off;
    EXPECT_NEAR(double(readTrack(result.get().systemURL).samples.size()), seconds * 48000, 1);
    const TrackContents microphone = readTrack(result.get().microphoneURL);
    // Silent from the failure to the restart, which came during the last 0.1 s feed or a
    // drain just before it.
    const double silent = double(framesAt(microphone.samples, 0.0f)) / 48000;
    EXPECT_LE(silent, off + 0.01);
    EXPECT_GE(silent, off - 0.25);
    EXPECT_NEAR(double(microphone.samples.size()), seconds * 48000, 4800);
}

// A new output at 44.1 kHz rebuilds the system source; "system.caf" keeps 48 kHz and the
// recording time it covers.
TEST_F(CaptureWorkerTest, ANewOutputAtAnotherRateKeepsTheFileRate)
{
    ASSERT_EQ(messageOf(start()), "ok");
    feed(1.0, {{kMicrophone, 0.25f}, {kMonitor, 0.5f}});
    const QString other = QStringLiteral("hdmi.monitor");
    audio.setMonitor(other, AudioCaptureFormat{44100, 2});
    audio.sendDeviceEvent(AudioDeviceEvent::defaultOutputChanged);
    status();
    EXPECT_EQ(audio.streamFormat(other), (AudioCaptureFormat{44100, 2}));
    feed(1.0, {{kMicrophone, 0.25f}, {other, 0.5f}});

    auto result = stop();
    ASSERT_TRUE(result.ok());
    const TrackContents system = readTrack(result.get().systemURL);
    EXPECT_EQ(system.sampleRate, 48000);
    EXPECT_NEAR(double(system.samples.size()), 2.0 * 48000, 480);
}

// A source that stops delivering for 5.5 s and then resumes by itself is rebuilt, and the
// recording goes on with silence for the gap instead of being interrupted.
TEST_F(CaptureWorkerTest, AStallOfFiveAndAHalfSecondsIsARebuildNotAnInterruption)
{
    for (const QString& stalled : {kMonitor, kMicrophone}) {
        SCOPED_TRACE(stalled.toStdString());
        QDir(folder()).removeRecursively();
        const QString other = stalled == kMonitor ? kMicrophone : kMonitor;
        const int stalledCalls = audio.recordCalls(stalled);
        const int otherCalls = audio.recordCalls(other);
        ASSERT_EQ(messageOf(start()), "ok");
        feed(1.0, {{kMicrophone, 0.25f}, {kMonitor, 0.5f}});
        // The other source goes on; the stalled one's next buffer arrives 5.5 s late.
        feed(5.5, {{other, other == kMonitor ? 0.5f : 0.25f}});
        audio.feed(stalled, std::vector<float>(480 * size_t(audio.streamFormat(stalled)->channels), 0.75f),
                   clock.now());
        feed(1.0, {{kMicrophone, 0.25f}, {kMonitor, 0.5f}});
        const MeetingAudioCaptureStatus running = status();
        EXPECT_TRUE(running.isRecording);
        EXPECT_EQ(running.interruptionMessage, std::nullopt);
        EXPECT_EQ(audio.recordCalls(stalled) - stalledCalls, 2);
        EXPECT_EQ(audio.recordCalls(other) - otherCalls, 1);
        auto result = stop();
        ASSERT_TRUE(result.ok());
        const TrackContents track = readTrack(stalled == kMonitor ? result.get().systemURL : result.get().microphoneURL);
        EXPECT_NEAR(double(track.samples.size()), 7.5 * 48000, 4800);
        EXPECT_GE(framesAt(track.samples, 0.0f), 5 * 48000);
        worker = std::make_unique<MeetingAudioCaptureWorker>(audio, sleep, clock);
    }
}

// The status reports each track's start offset once the track has its first sample, the
// offset the stop then hands back, so the store can write it while the recording runs.
TEST_F(CaptureWorkerTest, TheStatusReportsEachTracksOffsetOnceItIsKnown)
{
    ASSERT_EQ(messageOf(start()), "ok");
    EXPECT_FALSE(status().microphoneOffset);
    feed(0.5, {{kMicrophone, 0.25f}});
    const MeetingAudioCaptureStatus microphoneOnly = status();
    ASSERT_TRUE(microphoneOnly.microphoneOffset);
    EXPECT_FALSE(microphoneOnly.systemOffset) << "no system audio yet";
    feed(0.5, {{kMicrophone, 0.25f}, {kMonitor, 0.5f}});
    const MeetingAudioCaptureStatus both = status();
    ASSERT_TRUE(both.systemOffset);
    EXPECT_NEAR(*both.systemOffset, 0.5, 0.011);

    auto result = stop();
    ASSERT_TRUE(result.ok()) << messageOf(result).toStdString();
    EXPECT_EQ(result.get().microphoneOffset, *both.microphoneOffset);
    EXPECT_EQ(result.get().systemOffset, *both.systemOffset);
}
