#include "Platform/AacAudio/AacFileReader.h"
#include "Platform/AacAudio/AacFileWriter.h"
#include "Platform/AacAudio/PulseVoiceAudio.h"
#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "Platform/PulseAudio/PulseAudioPlaybackOutput.h"
#include "Platform/PulseAudio/PulseConnection.h"
#include "Platform/Sound/PulseSoundOutput.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/PrivatePulseServer.h"
#include "tests/support/PulseTestParts.h"
#include "tests/Platform/AacAudio/ProbedStream.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvel;

namespace {

std::vector<float> decodeAll(const QString& path)
{
    AacFileReader reader(path);
    std::vector<float> all;
    std::vector<float> block(4096);
    while (const std::size_t n = reader.read(block.data(), block.size()))
        all.insert(all.end(), block.begin(), block.begin() + std::ptrdiff_t(n));
    return all;
}

bool waitFor(const std::function<bool()>& done, double seconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        QThread::msleep(10);
    }
    return true;
}

// What `audio` answers when asked for the microphone.
MicrophoneAnswer microphoneAnswer(VoiceAudio& audio)
{
    auto answered = std::make_shared<std::promise<MicrophoneAnswer>>();
    audio.requestMicrophone([answered](MicrophoneAnswer answer) { answered->set_value(answer); });
    auto answer = answered->get_future();
    if (answer.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "no answer";
        return MicrophoneAnswer::failed;
    }
    return answer.get();
}

} // namespace

// Without a sound server the microphone check says so, and asks for no permission.
TEST(PulseVoiceAudio, AMissingSoundServerIsNotARefusedMicrophone)
{
    QTemporaryDir dir;
    PulseAudioCaptureSystem nowhere(QStringLiteral("unix:") + dir.filePath(QStringLiteral("no-server")));
    PulseAudioPlaybackOutput output;
    PulseVoiceAudio audio(nowhere, output);
    EXPECT_EQ(microphoneAnswer(audio), MicrophoneAnswer::noSoundServer);
}

TEST(PulseVoiceAudio, RecordsTheDefaultSourceIntoAac)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("clip.m4a"));
    PulseAudioCaptureSystem capture;
    PulseAudioPlaybackOutput output;
    PulseVoiceAudio audio(capture, output);

    EXPECT_EQ(microphoneAnswer(audio), MicrophoneAnswer::granted);

    PulseSoundOutput sound;
    sound.play(test::tone(5), 1.0);
    std::atomic<int> events{0};
    auto recorder = audio.makeRecorder(path, [&](AudioRecorderEvent) { ++events; });
    recorder->record();
    ASSERT_TRUE(waitFor([&] { return recorder->currentTime() >= 3.0; }, 60));
    EXPECT_GT(recorder->meter().peak, -30) << "the tone reached the recorder";
    recorder->stop();
    const double written = recorder->currentTime();
    EXPECT_EQ(events, 0);

    const QJsonObject stream = test::probeStream(path);
    EXPECT_EQ(stream.value("codec_name").toString(), "aac");
    EXPECT_EQ(stream.value("sample_rate").toString(), "44100");
    EXPECT_EQ(stream.value("channels").toInt(), 1);
    EXPECT_NEAR(audioFileDuration(path), written, 0.05);
    EXPECT_GE(written, 3.0) << "the stop keeps what was captured";

    // The file plays back through a playback stream to its end.
    std::atomic<bool> finished{false};
    auto player = audio.makePlayer(path, [&] { finished = true; });
    EXPECT_NEAR(player->duration(), written, 0.05);
    player->setCurrentTime(player->duration() - 0.3);
    ASSERT_TRUE(player->play());
    EXPECT_TRUE(waitFor([&] { return finished.load(); }, 60));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(player->currentTime(), player->duration(), 0.05);
}

// Starting, halting and closing a player's stream wait for the server loop: the controls
// hand them on and return while another thread holds it, and what they asked for is heard
// once the loop is free.
TEST(PulseVoiceAudio, ThePlayerControlsReturnWhileTheServerLoopIsHeld)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("clip.m4a"));
    {
        AacFileWriter writer(path);
        std::vector<float> clip(10 * AacFileWriter::kSampleRate);
        for (std::size_t i = 0; i < clip.size(); ++i)
            clip[i] = float(0.3 * std::sin(2 * std::numbers::pi * 440 * double(i) / AacFileWriter::kSampleRate));
        writer.write(clip.data(), clip.size());
        writer.finish();
    }
    auto connection = std::make_shared<PulseConnection>();
    PulseAudioCaptureSystem capture;
    PulseAudioPlaybackOutput output(connection);
    PulseVoiceAudio audio(capture, output);
    test::MonitorRecording recording;
    std::atomic<bool> finished{false};
    auto player = audio.makePlayer(path, [&] { finished = true; });
    const std::shared_ptr<PulseContext> pulse = connection->context();
    {
        test::LoopHold hold(pulse);
        ASSERT_TRUE(player->play());
        player->pause();
        player->setCurrentTime(3);
        EXPECT_NEAR(player->currentTime(), 3, 0.01);
        ASSERT_TRUE(player->play());
        EXPECT_TRUE(player->isPlaying());
        EXPECT_TRUE(hold.release()) << "a control waited for the server loop";
    }
    EXPECT_TRUE(waitFor([&] { return recording.hears(440); }, 60)) << "the clip plays once the loop is free";
    EXPECT_GT(player->currentTime(), 3);
    // A move while playing tells the new place at once and plays on from it.
    player->setCurrentTime(7);
    EXPECT_NEAR(player->currentTime(), 7, 0.01);
    EXPECT_TRUE(waitFor([&] { return player->currentTime() > 7.3; }, 60)) << "the clip plays on from the new place";
    EXPECT_TRUE(player->isPlaying());
    {
        test::LoopHold hold(pulse);
        player->pause();
        EXPECT_FALSE(player->isPlaying());
        player.reset();
        EXPECT_TRUE(hold.release()) << "closing waited for the server loop";
    }
    EXPECT_TRUE(waitFor([&] { return !recording.hears(440); }, 60)) << "the closed player is silent";
    EXPECT_FALSE(finished) << "a player stopped midway does not report its end";
}

// The stream hands audio on a fragment at a time: a stop or a pause keeps what was handed on
// before it, and nothing from after it. Stops land at several points of a fragment.
TEST(PulseVoiceAudio, StopAndPauseKeepTheAudioCapturedUpToThem)
{
    QTemporaryDir folder;
    PulseAudioCaptureSystem capture;
    PulseAudioPlaybackOutput output;
    PulseVoiceAudio audio(capture, output);
    PulseSoundOutput sound;
    sound.play(test::tone(8), 1.0);
    {
        // The null sink's monitor delivers once the tone plays.
        auto warmUp = audio.makeRecorder(folder.filePath(QStringLiteral("warm-up.m4a")), [](AudioRecorderEvent) {});
        warmUp->record();
        ASSERT_TRUE(waitFor([&] { return warmUp->currentTime() > 0.3; }, 60));
    }
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    for (const int stopAfterMs : {610, 633, 657, 681}) {
        SCOPED_TRACE(stopAfterMs);
        auto recorder = audio.makeRecorder(folder.filePath(QString::number(stopAfterMs) + QStringLiteral(".m4a")),
                                           [](AudioRecorderEvent) {});
        const auto asked = Clock::now();
        recorder->record();
        ASSERT_TRUE(waitFor([&] { return recorder->currentTime() > 0; }, 60)) << "the first part records";
        std::this_thread::sleep_until(asked + std::chrono::milliseconds(stopAfterMs / 2));
        const double beforePause = recorder->currentTime();
        recorder->pause();
        recorder->record();
        ASSERT_TRUE(waitFor([&] { return recorder->currentTime() > beforePause; }, 60)) << "the second part records";
        std::this_thread::sleep_until(asked + std::chrono::milliseconds(stopAfterMs));
        const double beforeStop = recorder->currentTime();
        recorder->stop();
        const auto ended = Clock::now();
        // What the file held before the stop stays, and it holds nothing from after the stop's
        // return. How far it falls short of the time from each record() to its pause or stop
        // is not bounded here: the stream ties its frames to the host clock no earlier than
        // they arrive, and a pause or stop waits for the fragment it falls in only a fragment
        // and 150 ms, so a starved machine cuts a part short. That shortfall is a bench figure
        // (bench/recorder/voice_stop_tail_bench).
        EXPECT_GE(recorder->currentTime(), beforeStop);
        EXPECT_LE(recorder->currentTime(), seconds(ended - asked) + 0.05);
    }
}

// A sound server that restarts mid-clip: the clip carries on from the restarted server's input
// into the same file, and no failure is reported.
TEST(PulseVoiceAudio, AClipCarriesOnThroughASoundServerRestart)
{
    QTemporaryDir dir;
    test::PrivatePulseServer server(dir);
    ASSERT_TRUE(server.start());
    auto connection = std::make_shared<PulseConnection>(server.address());
    PulseAudioCaptureSystem capture(connection);
    PulseAudioPlaybackOutput output(connection);
    PulseVoiceAudio audio(capture, output);
    const QString path = dir.filePath(QStringLiteral("clip.m4a"));
    std::atomic<int> failures{0};
    auto recorder = audio.makeRecorder(path, [&](AudioRecorderEvent) { ++failures; });
    recorder->record();
    ASSERT_TRUE(waitFor([&] { return recorder->currentTime() >= 1.0; }, 60));

    server.stop();
    ASSERT_TRUE(server.start());
    const double restartedAt = recorder->currentTime();
    EXPECT_TRUE(waitFor([&] { return recorder->currentTime() >= restartedAt + 1.0; }, 60)) << "the clip went on";
    recorder->stop();
    EXPECT_EQ(failures, 0);
    EXPECT_NEAR(audioFileDuration(path), recorder->currentTime(), 0.05);
}

// A write the disk has no room for is reported as a full disk; another write failure is not.
class PulseVoiceAudioOnAFailingDisk : public test::FailingWritesTest<> {};

TEST_P(PulseVoiceAudioOnAFailingDisk, TellsAFullDiskFromOtherWriteFailures)
{
    PulseAudioCaptureSystem capture;
    PulseAudioPlaybackOutput output;
    PulseVoiceAudio audio(capture, output);
    ASSERT_EQ(microphoneAnswer(audio), MicrophoneAnswer::granted);
    PulseSoundOutput sound;
    sound.play(test::tone(30), 1.0);
    ASSERT_TRUE(QDir().mkpath(disk->path()));
    auto failed = std::make_shared<std::promise<AudioRecorderEvent>>();
    auto reported = std::make_shared<std::atomic<bool>>(false);
    auto recorder = audio.makeRecorder(disk->path() + QStringLiteral("/clip.m4a"), [failed, reported](AudioRecorderEvent event) {
        if (!reported->exchange(true))
            failed->set_value(event);
    });
    disk->begin();
    recorder->record();
    auto event = failed->get_future();
    ASSERT_EQ(event.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "the writes went on";
    const AudioRecorderEvent failure = event.get();
    recorder->stop();
    disk->end();
    EXPECT_EQ(failure.kind, AudioRecorderEvent::Kind::encodingFailed);
    EXPECT_EQ(failure.diskFull, GetParam() == test::WriteFault::fullDisk) << failure.message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(, PulseVoiceAudioOnAFailingDisk, ::testing::ValuesIn(test::kWriteFaults),
                         test::writeFaultName);

// The recording process of the next test: records until it is killed, and says on the
// inherited descriptor once a little more than two seconds are written (the encoder hands its packets on a few milliseconds late). Skipped in a normal run.
TEST(PulseVoiceAudioChild, RecordsUntilKilled)
{
    const QString path = qEnvironmentVariable("KORVEL_KILLED_RECORDING");
    if (path.isEmpty())
        GTEST_SKIP() << "runs as the child of ARecordingKilledMidwayListsItsLengthAndDecodes";
    const int ready = qEnvironmentVariableIntValue("KORVEL_KILLED_RECORDING_FD");
    PulseAudioCaptureSystem capture;
    PulseAudioPlaybackOutput output;
    PulseVoiceAudio audio(capture, output);
    auto recorder = audio.makeRecorder(path, [](AudioRecorderEvent) {});
    recorder->record();
    while (recorder->currentTime() < 2.3)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const char byte = 1;
    (void)!write(ready, &byte, 1);
    for (;;)
        pause();
}

TEST(PulseVoiceAudio, ARecordingKilledMidwayListsItsLengthAndDecodes)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("killed.m4a"));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const QByteArray fd = QByteArray::number(ready[1]);
    const QByteArray file = path.toUtf8();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        setenv("KORVEL_KILLED_RECORDING", file.constData(), 1);
        setenv("KORVEL_KILLED_RECORDING_FD", fd.constData(), 1);
        execl("/proc/self/exe", "recorder-child", "--gtest_filter=PulseVoiceAudioChild.RecordsUntilKilled",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    const int polled = poll(&wait, 1, 15000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    ASSERT_EQ(polled, 1) << "the child never recorded two seconds";
    EXPECT_TRUE(WIFSIGNALED(status));

    const double length = audioFileDuration(path);
    EXPECT_GE(length, 1.95);
    EXPECT_LE(length, 2.6);
    EXPECT_NEAR(double(decodeAll(path).size()) / 44100, length, 0.05);
}
