#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "Platform/PulseAudio/PulseAudioInputClients.h"
#include "Platform/PulseAudio/PulseAudioPlaybackOutput.h"
#include "Platform/PulseAudio/PulseConnection.h"

#include "tests/support/TestServices.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>

using namespace korvel;

namespace {

// A PulseAudio server of the test's own, on a socket in a temporary folder, that can go away
// and come back at the same address.
class PrivatePulseServer {
public:
    explicit PrivatePulseServer(const QTemporaryDir& dir)
        : m_runtimePath(dir.filePath(QStringLiteral("runtime"))), m_socketPath(dir.filePath(QStringLiteral("native")))
    {
    }
    ~PrivatePulseServer() { stop(); }

    QString address() const { return QStringLiteral("unix:") + m_socketPath; }

    bool start()
    {
        QDir().mkpath(m_runtimePath);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimePath);
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")); // the test server owns the bus name
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("pulseaudio"),
                        {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                         QStringLiteral("--disallow-exit"), QStringLiteral("--use-pid-file=no"), QStringLiteral("-n"),
                         QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix socket=") + m_socketPath,
                         QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=private_sink"),
                         QStringLiteral("--log-target=stderr"), QStringLiteral("--log-level=error")});
        if (!m_process.waitForStarted())
            return false;
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (pactl({QStringLiteral("info")}))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }

    bool pactl(const QStringList& arguments, QString* output = nullptr) const
    {
        QProcess process;
        process.start(QStringLiteral("pactl"), QStringList{QStringLiteral("--server=") + address()} + arguments);
        if (!process.waitForFinished(5000) || process.exitCode() != 0)
            return false;
        if (output)
            *output = QString::fromUtf8(process.readAllStandardOutput());
        return true;
    }

    // The clients connected under Korvel's name.
    int korvelClients() const
    {
        QString listing;
        pactl({QStringLiteral("list"), QStringLiteral("clients")}, &listing);
        return int(listing.count(QStringLiteral("application.name = \"Korvel\"")));
    }

private:
    QString m_runtimePath;
    QString m_socketPath;
    QProcess m_process;
};

bool waitFor(const std::function<bool()>& condition)
{
    for (int attempt = 0; attempt < 250 && !condition(); ++attempt)
        QThread::msleep(20);
    return condition();
}

struct NoSamples final : AudioCaptureReceiver {
    void receive(const float*, std::uint32_t, HostTime) noexcept override {}
    void discontinuity() noexcept override {}
};

struct Silence final : AudioPlaybackSource {
    void render(float* samples, std::size_t frames) noexcept override { std::fill_n(samples, frames, 0.0f); }
};

} // namespace

// Capture, the input clients and playback share one connection; when the server goes they
// each report it their own way, and once it is back the first call connects again and the
// watches of both carry on there.
TEST(PulseConnection, ItsUsersShareOneConnectionThatOutlivesTheServerGoingAway)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty())
        KORVEL_SKIP_WITHOUT_SERVICE("pulseaudio and pactl are needed");
    QTemporaryDir dir;
    PrivatePulseServer server(dir);
    ASSERT_TRUE(server.start());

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
