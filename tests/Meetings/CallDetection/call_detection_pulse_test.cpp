#include "Meetings/CallDetection/MeetingAudioProcessMonitor.h"
#include "Platform/ProcRunningApplications.h"
#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "Platform/PulseAudio/PulseAudioInputClients.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>

using namespace korvel;
using Client = MeetingAudioProcessMonitor::Client;

namespace {

// A source with nothing behind it: a real input, not the monitor of an output.
class NullSource {
public:
    NullSource()
    {
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-null-source"),
                                              QStringLiteral("source_name=") + name()});
        pactl.waitForFinished();
        m_module = QString::fromUtf8(pactl.readAllStandardOutput()).trimmed();
    }
    ~NullSource()
    {
        if (!m_module.isEmpty())
            QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("unload-module"), m_module});
    }
    bool isLoaded() const { return !m_module.isEmpty(); }
    static QString name() { return QStringLiteral("korvel_call_source"); }

private:
    QString m_module;
};

struct Recorder {
    QTemporaryDir dir;
    QProcess process;
    explicit Recorder(const QString& device)
    {
        process.start(QStringLiteral("parecord"),
                      {QStringLiteral("--device=") + device, dir.filePath(QStringLiteral("call.wav"))});
        process.waitForStarted();
    }
    ~Recorder()
    {
        process.kill();
        process.waitForFinished();
    }
    std::int32_t pid() const { return std::int32_t(process.processId()); }
};

struct LatestReport {
    std::mutex mutex;
    std::optional<std::vector<Client>> clients;

    // Waits until the latest report satisfies `done`; false after `limit`.
    template <typename F>
    bool waitFor(F done, int limit)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < limit) {
            {
                std::lock_guard guard(mutex);
                if (clients && done(*clients))
                    return true;
            }
            QThread::msleep(10);
        }
        return false;
    }
};

bool reports(const std::vector<Client>& clients, std::int32_t pid)
{
    return std::any_of(clients.begin(), clients.end(), [&](const Client& c) { return c.pid == pid; });
}

struct SilentReceiver final : AudioCaptureReceiver {
    void receive(const float*, std::uint32_t, HostTime) noexcept override {}
    void discontinuity() noexcept override {}
};

} // namespace

TEST(MeetingAudioProcessMonitorOnPulseAudio, ReportsARecordingProcessAtOnceAndDropsItWhenItEnds)
{
    NullSource source;
    ASSERT_TRUE(source.isLoaded());
    PulseAudioInputClients streams;
    ProcRunningApplications applications;
    MeetingAudioProcessMonitor monitor(streams, applications);
    LatestReport latest;
    monitor.setOnChange([&](const std::vector<Client>& clients) {
        std::lock_guard guard(latest.mutex);
        latest.clients = clients;
    });
    monitor.start();
    ASSERT_TRUE(latest.waitFor([](const auto&) { return true; }, 3000)) << "the first refresh reports";

    // Korvel's own stream on the same input and a recording of an output's monitor count for nothing.
    PulseAudioCaptureSystem capture;
    SilentReceiver receiver;
    auto own = capture.record(NullSource::name(), capture.deviceFormat(NullSource::name()), receiver,
                              [](AudioStreamEvent) {});
    Recorder ofOutput(capture.outputMonitor());

    Recorder call(NullSource::name());
    ASSERT_GT(call.pid(), 0);
    ASSERT_TRUE(latest.waitFor([&](const auto& clients) { return reports(clients, call.pid()); }, 3000))
        << "parecord was not reported within 3 s";
    {
        std::lock_guard guard(latest.mutex);
        ASSERT_EQ(latest.clients->size(), 1u) << "only the call's recorder";
        const Client& client = latest.clients->front();
        EXPECT_EQ(client.responsiblePID, call.pid());
        // parecord is pacat under another name: both names come from its executable.
        const QString program =
            QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(call.pid()))).fileName();
        EXPECT_EQ(client.bundleIdentifier, program);
        ASSERT_TRUE(client.application);
        EXPECT_EQ(client.application->identifier, program);
    }

    call.process.kill();
    call.process.waitForFinished();
    EXPECT_TRUE(latest.waitFor([&](const auto& clients) { return !reports(clients, call.pid()); }, 3000))
        << "the ended recorder is still reported";
    monitor.stop();
    monitor.waitUntilIdle();
}
