/*
 * Runs the audio process monitor against a real PulseAudio server, with parecord processes as the
 * applications that record. Reports may arrive on another thread, so they go into a LatestReport
 * guarded by a mutex, and the tests wait there for the list they need. The monitor's timer is
 * replaced by polls that run only when a test fires them, which separates what server events bring
 * from what polling brings. One test uses the default server, the other a private one that it can
 * stop and start.
 */
#include "Meetings/CallDetection/MeetingAudioProcessMonitor.h"
#include "Platform/ProcRunningApplications.h"
#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "Platform/PulseAudio/PulseAudioInputClients.h"
#include "Platform/PulseAudio/PulseConnection.h"

#include "tests/support/PrivatePulseServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

using namespace korvel;
using Client = MeetingAudioProcessMonitor::Client;

namespace {

// A source with nothing behind it: a real input, not the monitor of an output.
class NullSource {
public:
    // pactl prints the index of the loaded module, which is kept for unloading. If loading fails
    // there is no output, m_module stays empty and isLoaded is false.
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
    // Fixed, because the second test loads a source of the same name on its private server.
    static QString name() { return QStringLiteral("korvel_call_source"); }

private:
    QString m_module;
};

// Records for as long as the object lives. The sound goes to a file in a temporary directory,
// which is removed only after the destructor has ended the process.
struct Recorder {
    QTemporaryDir dir;
    QProcess process;
    explicit Recorder(const QString& device, const QString& server = {})
    {
        QStringList arguments{QStringLiteral("--device=") + device, dir.filePath(QStringLiteral("call.wav"))};
        // Without an address parecord goes to the default server.
        if (!server.isEmpty())
            arguments.prepend(QStringLiteral("--server=") + server);
        process.start(QStringLiteral("parecord"), arguments);
        // The process id is known only once the process has started; it is 0 if the start failed,
        // which the tests check before using it.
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
    // No value until the first report, which is different from a report of an empty list.
    std::optional<std::vector<Client>> clients;

    // Waits until the latest report satisfies `done`; false after `limit`.
    template <typename F>
    bool waitFor(F done, int limit)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < limit) {
            {
                // done runs with the mutex held, so it must not lock it again or wait for another
                // report.
                std::lock_guard guard(mutex);
                if (clients && done(*clients))
                    return true;
            }
            // Sleeps outside the lock, so that the reporting side can store its next list.
            QThread::msleep(10);
        }
        return false;
    }
};

bool reports(const std::vector<Client>& clients, std::int32_t pid)
{
    return std::any_of(clients.begin(), clients.end(), [&](const Client& c) { return c.pid == pid; });
}

// Polls the test starts by hand, from any thread.
class HeldPolls final : public Scheduler {
public:
    TimerHandle after(Duration, std::function<void()>) override
    {
        ADD_FAILURE() << "the monitor only polls";
        return {};
    }
    TimerHandle every(Duration, std::function<void()> action) override
    {
        // The handle holds the token and the list only a weak reference to it. When the monitor
        // lets go of its handle the token expires, and the poll counts as ended without being
        // removed from the list.
        auto token = std::make_shared<int>(0);
        std::lock_guard guard(m_mutex);
        m_polls.emplace_back(token, std::move(action));
        return TimerHandle(token);
    }
    int running()
    {
        std::lock_guard guard(m_mutex);
        return int(std::count_if(m_polls.begin(), m_polls.end(), [](const auto& poll) { return !poll.first.expired(); }));
    }
    void fire()
    {
        // The actions are copied and run after the lock is released: one that starts another poll
        // would otherwise lock the same mutex twice.
        std::vector<std::function<void()>> actions;
        {
            std::lock_guard guard(m_mutex);
            for (const auto& [token, action] : m_polls)
                if (!token.expired())
                    actions.push_back(action);
        }
        for (const auto& action : actions)
            action();
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<std::weak_ptr<void>, std::function<void()>>> m_polls;
};

// Drops the audio; Korvel's own stream only has to exist.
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
    // No poll ever runs: what is reported comes from the server's events, at once.
    HeldPolls polls;
    MeetingAudioProcessMonitor monitor(streams, applications, &polls);
    LatestReport latest;
    monitor.setOnChange([&](const std::vector<Client>& clients) {
        std::lock_guard guard(latest.mutex);
        latest.clients = clients;
    });
    monitor.start();
    ASSERT_TRUE(latest.waitFor([](const auto&) { return true; }, 60000)) << "the first refresh reports";

    // Korvel's own stream on the same input and a recording of an output's monitor count for nothing.
    PulseAudioCaptureSystem capture;
    // This stream and the recorder of the output start before the call's recorder, so if the
    // monitor counted either, the check for exactly one client could catch it.
    SilentReceiver receiver;
    auto own = capture.record(NullSource::name(), capture.deviceFormat(NullSource::name()), receiver,
                              [](AudioStreamEvent) {});
    Recorder ofOutput(capture.outputMonitor());

    Recorder call(NullSource::name());
    ASSERT_GT(call.pid(), 0);
    ASSERT_TRUE(latest.waitFor([&](const auto& clients) { return reports(clients, call.pid()); }, 60000))
        << "parecord was not reported";
    {
        std::lock_guard guard(latest.mutex);
        ASSERT_EQ(latest.clients->size(), 1u) << "only the call's recorder";
        const Client& client = latest.clients->front();
        // The recorder answers for itself: the responsible process is its own, not the test that
        // launched it.
        EXPECT_EQ(client.responsiblePID, call.pid());
        // parecord is pacat under another name: both names come from its executable.
        const QString program =
            QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(call.pid()))).fileName();
        EXPECT_EQ(client.bundleIdentifier, program);
        ASSERT_TRUE(client.application);
        EXPECT_EQ(client.application->identifier, program);
    }

    // No poll is fired here either, so the removal has to come from the server's event.
    call.process.kill();
    call.process.waitForFinished();
    EXPECT_TRUE(latest.waitFor([&](const auto& clients) { return !reports(clients, call.pid()); }, 60000))
        << "the ended recorder is still reported";
    monitor.stop();
    // Waits out a refresh that is still running. The callback writes to latest, which is declared
    // after the monitor and therefore destroyed before it.
    monitor.waitUntilIdle();
}

// The server's events alone keep the list current; only while the server is away does the
// monitor poll, and the first listing that reaches it again ends the poll.
TEST(MeetingAudioProcessMonitorOnPulseAudio, PollsOnlyWhileTheServerIsAway)
{
    QTemporaryDir dir;
    test::PrivatePulseServer server(dir);
    ASSERT_TRUE(server.start());
    const QStringList source{QStringLiteral("load-module"), QStringLiteral("module-null-source"),
                             QStringLiteral("source_name=") + NullSource::name()};
    ASSERT_TRUE(server.pactl(source));
    // The monitor and the recorder below both get the private server's address, so stopping it
    // doesn't touch the default server.
    PulseAudioInputClients streams(std::make_shared<PulseConnection>(server.address()));
    ProcRunningApplications applications;
    HeldPolls polls;
    MeetingAudioProcessMonitor monitor(streams, applications, &polls);
    LatestReport latest;
    monitor.setOnChange([&](const std::vector<Client>& clients) {
        std::lock_guard guard(latest.mutex);
        latest.clients = clients;
    });
    monitor.start();
    ASSERT_TRUE(latest.waitFor([](const auto&) { return true; }, 60000));
    // Lets the first refresh finish, so that a poll it might start is already counted by the next
    // check.
    monitor.waitUntilIdle();
    EXPECT_EQ(polls.running(), 0) << "no poll while the server's events arrive";

    server.stop();
    QElapsedTimer waited;
    waited.start();
    // The loss reaches the monitor in its own time, so this waits for the poll to appear, at most
    // a minute.
    while (polls.running() == 0 && waited.elapsed() < 60000)
        QThread::msleep(10);
    EXPECT_EQ(polls.running(), 1) << "the server's going starts the poll";

    ASSERT_TRUE(server.start());
    // The source was loaded into the server that stopped, so the new one needs it again.
    ASSERT_TRUE(server.pactl(source));
    // Stands in for the timer: it makes the monitor list again, and that listing finds the server
    // back.
    polls.fire();
    monitor.waitUntilIdle();
    EXPECT_EQ(polls.running(), 0) << "a listing that reaches the server again ends the poll";

    // With no poll left running, the report of this recorder shows that events from the returned
    // server are heard again.
    Recorder call(NullSource::name(), server.address());
    ASSERT_GT(call.pid(), 0);
    EXPECT_TRUE(latest.waitFor([&](const auto& clients) { return reports(clients, call.pid()); }, 60000))
        << "the recorder on the server that came back was not heard";
    monitor.stop();
    monitor.waitUntilIdle();
}
