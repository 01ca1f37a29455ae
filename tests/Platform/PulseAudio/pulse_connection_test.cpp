#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "Platform/PulseAudio/PulseAudioInputClients.h"
#include "Platform/PulseAudio/PulseAudioPlaybackOutput.h"
#include "Platform/PulseAudio/PulseConnection.h"
#include "Platform/PulseAudio/PulseSystemAudioTap.h"
#include "Platform/Sound/PulseSoundOutput.h"

#include "tests/support/PrivatePulseServer.h"
#include "tests/support/TestServices.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>

using namespace korvel;
using korvel::test::PrivatePulseServer;

namespace {

bool waitFor(const std::function<bool()>& condition)
{
    for (int attempt = 0; attempt < 3000 && !condition(); ++attempt) // a minute: only a hang outlasts it
        QThread::msleep(20);
    return condition();
}

struct NoSamples final : AudioCaptureReceiver {
    void receive(const float*, std::uint32_t, HostTime) noexcept override {}
    void discontinuity() noexcept override {}
};

struct CountedBuffers final : SystemAudioTapReceiver {
    std::atomic<int> buffers{0};
    void consume(std::span<const SystemAudioBuffer>) noexcept override { ++buffers; }
};

struct Silence final : AudioPlaybackSource {
    void render(float* samples, std::size_t frames) noexcept override { std::fill_n(samples, frames, 0.0f); }
};

} // namespace

// A PulseAudio server of the test's own, started before each test.
class SharedPulseConnection : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty())
            KORVEL_SKIP_WITHOUT_SERVICE("pulseaudio and pactl are needed");
        ASSERT_TRUE(server.start());
    }

    QTemporaryDir dir;
    PrivatePulseServer server{dir};
};

// Capture, the input clients and playback share one connection; when the server goes they
// each report it their own way, and once it is back the first call connects again and the
// watches of both carry on there.
TEST_F(SharedPulseConnection, ItsUsersShareOneConnectionThatOutlivesTheServerGoingAway)
{

    const auto connection = std::make_shared<PulseConnection>(server.address());
    PulseAudioCaptureSystem capture(connection);
    PulseAudioInputClients clients(connection);
    PulseAudioPlaybackOutput playback(connection);
    std::atomic<int> deviceEvents{0};
    std::atomic<int> clientEvents{0};
    const auto deviceWatch = capture.watchDevices([&](AudioDeviceEvent) { ++deviceEvents; });
    const auto clientWatch = clients.watch([&] { ++clientEvents; });
    ASSERT_TRUE(clientWatch);
    const QString monitor = capture.outputMonitor();
    EXPECT_EQ(monitor, QStringLiteral("private_sink.monitor"));
    EXPECT_GT(playback.outputRate(), 0);
    EXPECT_TRUE(clients.current().empty());
    EXPECT_EQ(server.korvelClients(), 1);

    server.stop();
    try {
        capture.outputMonitor();
        ADD_FAILURE() << "capture answered without a server";
    } catch (const AudioSystemFailure& failure) {
        EXPECT_EQ(failure.kind(), AudioSystemFailure::Kind::unreachable);
    }
    EXPECT_TRUE(clients.current().empty());
    EXPECT_THROW(playback.outputRate(), AudioPlaybackFailure);
    Silence silence;
    EXPECT_THROW(playback.open(48000, 1, silence), AudioPlaybackFailure);

    ASSERT_TRUE(server.start());
    EXPECT_GT(playback.outputRate(), 0) << "connects again on the next call";
    EXPECT_EQ(capture.outputMonitor(), monitor);
    EXPECT_EQ(server.korvelClients(), 1);

    // The watches moved to the new connection: a new default sink reaches the device watch,
    // a recording stream the input clients' watch.
    deviceEvents = 0;
    clientEvents = 0;
    ASSERT_TRUE(server.pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                              QStringLiteral("sink_name=second_sink")}));
    ASSERT_TRUE(server.pactl({QStringLiteral("set-default-sink"), QStringLiteral("second_sink")}));
    EXPECT_TRUE(waitFor([&] { return deviceEvents > 0; }));
    NoSamples receiver;
    const auto stream =
        capture.record(QStringLiteral("second_sink.monitor"), {48000, 1}, receiver, [](AudioStreamEvent) {});
    EXPECT_TRUE(waitFor([&] { return clientEvents > 0; }));
    EXPECT_EQ(server.korvelClients(), 1);
}

// The spectrum's tap and the feedback sounds are built on the one connection too: while a tap
// listens and a sound plays, the server knows one Korvel client, and it carries both streams.
TEST_F(SharedPulseConnection, TheTapAndTheSoundsStreamOnTheSharedConnection)
{

    const auto connection = std::make_shared<PulseConnection>(server.address());
    PulseAudioPlaybackOutput playback(connection);
    EXPECT_GT(playback.outputRate(), 0);
    ASSERT_EQ(server.korvelClients(), 1);

    PulseSystemAudioTapProvider taps(connection);
    const auto tap = taps.createTap(QStringLiteral("Korvel Test Tap"));
    EXPECT_EQ(tap->format().sampleRate, PulseSystemAudioTapProvider::kSampleRate);
    CountedBuffers receiver;
    tap->start(receiver);
    PulseSoundOutput sound(connection);
    sound.play(PcmSound{44100, std::vector<qint16>(44100, 1000)}, 1.0);

    const auto streams = [&](const QString& kind) {
        QString listing;
        server.pactl({QStringLiteral("list"), kind}, &listing);
        return listing;
    };
    EXPECT_TRUE(waitFor([&] { return streams(QStringLiteral("sink-inputs")).contains(QStringLiteral("\"Feedback\"")); }))
        << streams(QStringLiteral("sink-inputs")).toStdString();
    EXPECT_TRUE(streams(QStringLiteral("source-outputs")).contains(QStringLiteral("\"Korvel Test Tap\"")));
    EXPECT_TRUE(waitFor([&] { return receiver.buffers > 0; }));
    EXPECT_EQ(server.korvelClients(), 1);
    sound.waitUntilIdle();
    tap->stop();
    EXPECT_EQ(server.korvelClients(), 1);
}
