/*
 * Exercises capture and playback against a live PulseAudio server, and the failure path against a
 * socket that does not exist. Recorded audio comes in through a counting receiver while the test
 * sleeps and polls its counters. Failures are compared by kind, because a missing device and an
 * unreachable server must stay distinguishable.
 */
#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "Platform/PulseAudio/PulseAudioPlaybackOutput.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>

using namespace korvel;

namespace {

// Gives nullopt when the call succeeds, so a missing failure shows up as a mismatch. Any other
// exception passes through and fails the test.
std::optional<AudioSystemFailure::Kind> failureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const AudioSystemFailure& failure) {
        return failure.kind();
    }
    return std::nullopt;
}

// Audio arrives while the test thread sleeps, so the counters are atomic. A stamp is bad when it
// is 0 or lies later than the moment it is checked.
struct CountingReceiver final : AudioCaptureReceiver {
    void receive(const float*, std::uint32_t count, HostTime arrival) noexcept override
    {
        frames += count;
        if (arrival == 0 || arrival > hostTimeNow())
            badStamps += 1;
    }
    void discontinuity() noexcept override {}
    std::atomic<std::uint64_t> frames{0};
    std::atomic<int> badStamps{0};
};

} // namespace

// The test server's default sink is a null sink whose monitor is the default source.
TEST(PulseAudioCaptureSystem, FindsTheDefaultDevicesAndRecordsFromThem)
{
    PulseAudioCaptureSystem audio;
    const QString input = audio.defaultInput();
    const QString monitor = audio.outputMonitor();
    EXPECT_EQ(monitor, QStringLiteral("korvel_test_sink.monitor"));
    const AudioCaptureFormat format = audio.deviceFormat(monitor);
    EXPECT_GT(format.sampleRate, 0);
    EXPECT_GE(format.channels, 1);

    CountingReceiver receiver;
    {
        // The inner scope destroys the stream before the count is taken; the receiver is declared
        // outside it and so outlives the stream.
        auto stream = audio.record(input, format, receiver, [](AudioStreamEvent) {});
        EXPECT_EQ(stream->format(), format);
        // Waits for half a second of audio, 24000 frames at 48000 Hz, and gives up after 60
        // seconds so that a silent server fails the test instead of hanging it.
        const HostTime until = hostTimeNow() + hostTimeForSeconds(60);
        while (receiver.frames < std::uint64_t(format.sampleRate / 2) && hostTimeNow() < until)
            QThread::msleep(10);
    }
    const std::uint64_t received = receiver.frames;
    EXPECT_GE(received, std::uint64_t(format.sampleRate / 2));
    EXPECT_EQ(receiver.badStamps, 0) << "stamped before they arrived, never 0";
    // A round trip to the server on the same connection: whatever the server sent before it
    // answered, audio for the stream included, has been handled by the time it returns.
    EXPECT_EQ(audio.deviceFormat(monitor), format);
    EXPECT_EQ(receiver.frames, received) << "nothing after the stream went";
}

TEST(PulseAudioCaptureSystem, FailuresSayWhetherADeviceIsMissingOrNoServerAnswers)
{
    PulseAudioCaptureSystem audio;
    CountingReceiver receiver;
    EXPECT_EQ(failureOf([&] { audio.deviceFormat(QStringLiteral("korvel_no_such_source")); }),
              AudioSystemFailure::Kind::missing);
    EXPECT_EQ(failureOf([&] {
                  audio.record(QStringLiteral("korvel_no_such_source"), {48000, 1}, receiver, [](AudioStreamEvent) {});
              }),
              AudioSystemFailure::Kind::missing);

    QTemporaryDir dir;
    // The temporary directory is new and empty, so no socket can exist at this path. Constructing
    // the system is outside failureOf: the failure is expected from the first call.
    PulseAudioCaptureSystem nowhere(QStringLiteral("unix:") + dir.filePath(QStringLiteral("no-server")));
    EXPECT_EQ(failureOf([&] { nowhere.defaultInput(); }), AudioSystemFailure::Kind::unreachable)
        << "no server is not a refused permission";
}

TEST(PulseAudioPlaybackOutput, ReportsTheDefaultSinkRateAndRefusesABadFormat)
{
    PulseAudioPlaybackOutput output;
    EXPECT_GT(output.outputRate(), 0);
    // Declared before the stream that renders from it, and so destroyed after it.
    struct Silence final : AudioPlaybackSource {
        void render(float* samples, std::size_t frames) noexcept override { std::fill_n(samples, frames, 0.0f); }
    } silence;
    // A rate of 0 has to be refused by open() itself, before there is a stream.
    EXPECT_THROW(output.open(0, 1, silence), AudioPlaybackFailure);
    auto stream = output.open(output.outputRate(), 1, silence);
    stream->setActive(true);
    stream->setActive(false);
}
