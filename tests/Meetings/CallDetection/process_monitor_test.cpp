/*
 * Tests the process monitor against fake streams, then the lookup of applications in a process
 * tree, and last the two joined. The monitor works on its own queue and hands its client lists to
 * a collector guarded by a mutex, so a test waits until the monitor is idle before it takes them.
 * The process tree is made of real files in a temporary folder, which the lookup is given as its
 * root.
 */
#include "Meetings/CallDetection/MeetingAudioProcessMonitor.h"
#include "Platform/ProcRunningApplications.h"

#include "FakeAudioInputClients.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>

using namespace korvel;
using namespace korvel::test;
using Client = MeetingAudioProcessMonitor::Client;

namespace {

constexpr std::int32_t kOwnPID = 4242;

// Collects the monitor's reports.
struct Reports {
    // Guards `lists`, which the monitor's handler fills while the test thread takes from it.
    std::mutex mutex;
    std::vector<std::vector<Client>> lists;
    MeetingAudioProcessMonitor::ChangeHandler handler()
    {
        // The handler keeps a pointer to this object, so the collector has to outlive the monitor
        // that calls it.
        return [this](const std::vector<Client>& clients) {
            std::lock_guard guard(mutex);
            lists.push_back(clients);
        };
    }
    // Empties the collection, so each call returns just the reports since the one before, and an
    // empty result means nothing was reported.
    std::vector<std::vector<Client>> take()
    {
        std::lock_guard guard(mutex);
        return std::exchange(lists, {});
    }
};

// The expected client for a process that answers for itself and has no known application.
Client client(std::int32_t pid, const char* identity)
{
    return Client{pid, pid, QString::fromLatin1(identity), std::nullopt};
}

// A monitor on fake streams, polled by hand, its reports collected.
struct PolledMonitor {
    // The body runs once all members below are built, so the monitor can already be used here.
    // Setting the handler before start() keeps the first report from being missed.
    PolledMonitor() { monitor.setOnChange(reports.handler()); }
    FakeAudioInputClients streams;
    FakeRunningApplications applications;
    ManualClock clock;
    ManualScheduler scheduler{clock};
    Reports reports;
    // Declared after everything it refers to, so it is destroyed before the streams, the scheduler
    // and the collector.
    MeetingAudioProcessMonitor monitor{streams, applications, &scheduler, kOwnPID};
};

} // namespace

TEST(MeetingAudioProcessMonitor, ReportsOnlyChangesAndForgetsTheLastReportAtEveryStartAndStop)
{
    PolledMonitor f;
    // The names bind to the members by position: adding, removing or reordering members of
    // PolledMonitor means changing this line and its twin in the next test.
    auto& [streams, applications, clock, scheduler, reports, monitor] = f;

    monitor.start();
    monitor.start();
    monitor.waitUntilIdle();
    EXPECT_EQ(streams.watchesMade(), 1) << "a second start does nothing";
    EXPECT_EQ(scheduler.pendingCount(), 0) << "no poll while the watch hears the server";
    EXPECT_EQ(reports.take(), (std::vector<std::vector<Client>>{{}})) << "the first refresh reports even nothing";

    const std::vector<AudioInputClient> two{stream(10, "zoom"), stream(20, "firefox-esr")};
    streams.set(two);
    // Sets an equal list on purpose: the two calls together must give a single report.
    streams.set(two);
    monitor.waitUntilIdle();
    EXPECT_EQ(reports.take(), (std::vector<std::vector<Client>>{{client(10, "zoom"), client(20, "firefox-esr")}}));

    streams.set({two[1], two[0]});
    monitor.waitUntilIdle();
    EXPECT_EQ(reports.take().size(), 1u) << "the same clients in another order are a change";

    // While the server cannot be heard, the poll finds the change; once a listing reaches
    // it again, the poll stops.
    streams.setServerUp(false);
    monitor.waitUntilIdle();
    EXPECT_EQ(scheduler.pendingCount(), 1) << "the lost watch starts the poll";
    // Set with `false`, the new list is not reported by itself; it waits for the poll below.
    streams.set({two[0]}, false);
    streams.setServerUp(true);
    // The poll is due 3 s after the watch was lost: 2.9 s brings nothing, and the next 0.1 s
    // brings the report.
    scheduler.advance(std::chrono::milliseconds(2900));
    monitor.waitUntilIdle();
    EXPECT_TRUE(reports.take().empty());
    scheduler.advance(std::chrono::milliseconds(100));
    monitor.waitUntilIdle();
    EXPECT_EQ(reports.take(), (std::vector<std::vector<Client>>{{client(10, "zoom")}}));
    EXPECT_EQ(scheduler.pendingCount(), 0) << "the watch hears the server again";

    monitor.stop();
    monitor.stop();
    monitor.waitUntilIdle();
    EXPECT_FALSE(streams.isWatched());
    EXPECT_EQ(scheduler.pendingCount(), 0);
    streams.set({two[1]});
    monitor.waitUntilIdle();
    EXPECT_TRUE(reports.take().empty()) << "nothing while stopped";

    // This equals the last list reported before the stop. If the monitor still remembered that
    // list, the restart would see no change and stay silent.
    streams.set({two[0]}, false);
    monitor.start();
    monitor.waitUntilIdle();
    EXPECT_EQ(reports.take(), (std::vector<std::vector<Client>>{{client(10, "zoom")}}))
        << "a restart reports the list even when it equals the last one";
}

TEST(MeetingAudioProcessMonitor, PollsWithoutAWatchAndStopsOnceItCanWatch)
{
    PolledMonitor f;
    auto& [streams, applications, clock, scheduler, reports, monitor] = f;
    streams.setWatchable(false);
    monitor.start();
    monitor.waitUntilIdle();
    EXPECT_EQ(scheduler.pendingCount(), 1);
    EXPECT_EQ(reports.take(), (std::vector<std::vector<Client>>{{}}));

    streams.set({stream(10, "zoom")});
    scheduler.advance(kMeetingAudioProcessPollInterval);
    monitor.waitUntilIdle();
    EXPECT_EQ(reports.take(), (std::vector<std::vector<Client>>{{client(10, "zoom")}}));
    // One attempt came from start() and one from the single poll so far.
    EXPECT_EQ(streams.watchesMade(), 2) << "each poll tries to watch again";

    streams.setWatchable(true);
    // This poll gets its watch, so no further one is scheduled. The list is unchanged, so it adds
    // no report either.
    scheduler.advance(kMeetingAudioProcessPollInterval);
    monitor.waitUntilIdle();
    EXPECT_TRUE(streams.isWatched());
    EXPECT_EQ(scheduler.pendingCount(), 0);
    streams.set({});
    monitor.waitUntilIdle();
    EXPECT_EQ(reports.take(), (std::vector<std::vector<Client>>{{}})) << "the watch's event alone finds the change";
}

TEST(MeetingAudioProcessMonitor, NamesEachStreamAndLeavesOutThisApplicationAndItsHelpers)
{
    FakeAudioInputClients streams;
    FakeRunningApplications applications;
    // Process 31 is answered for by 30, and 41 by this application itself, which must keep 41 out
    // of the report.
    applications.responsible = {{31, 30}, {41, kOwnPID}};
    applications.applications[30] = RunningApplication{QStringLiteral("chromium"), QStringLiteral("Chromium")};
    applications.sandboxes[50] = QStringLiteral("us.zoom.Zoom");
    Reports reports;
    // There is no scheduler, as nothing in this test waits for a poll.
    MeetingAudioProcessMonitor monitor(streams, applications, nullptr, kOwnPID);
    monitor.setOnChange(reports.handler());

    // The next three streams each carry rival names. The sandbox id wins over the binary "zoom",
    // and the application id wins over "bin". For process 50, the id found by the application
    // lookup wins over the one the stream brings.
    AudioInputClient portal = stream(60, "zoom");
    portal.sandboxAppId = QStringLiteral("com.slack.Slack");
    AudioInputClient withId = stream(70, "bin");
    withId.applicationId = QStringLiteral("org.telegram.desktop");
    AudioInputClient sandboxed = stream(50, "zoom");
    sandboxed.sandboxAppId = QStringLiteral("ignored.for.the.instance");
    // Eight streams go in and five come out, in the same order: this process, its helper 41 and
    // process 0 are dropped. The one with an empty name stays, with no identity.
    streams.set({stream(kOwnPID, "korvel"), stream(41, "korvel-helper"), stream(0, "nobody"), stream(31, "chromium"),
                 sandboxed, portal, withId, stream(80, "")});
    monitor.start();
    monitor.waitUntilIdle();

    const std::vector<std::vector<Client>> expected{{
        Client{31, 30, QStringLiteral("chromium"), applications.applications[30]},
        client(50, "us.zoom.Zoom"),
        client(60, "com.slack.Slack"),
        client(70, "org.telegram.desktop"),
        Client{80, 80, std::nullopt, std::nullopt},
    }};
    EXPECT_EQ(reports.take(), expected);
}

// A process tree laid out as /proc lays it out.
class FakeProc {
public:
    // Has to run before sandbox() for the same pid, because it makes the `root` folder that the
    // sandbox file goes into. The `exe` link is created even when its target does not exist on the
    // test machine. A failed ASSERT here leaves only this method, and the test goes on.
    void process(std::int32_t pid, std::int32_t parent, const QString& executable, const char* command = "x")
    {
        const QString folder = m_dir.filePath(QString::number(pid));
        QDir().mkpath(folder + QStringLiteral("/root"));
        QFile::link(executable, folder + QStringLiteral("/exe"));
        QFile stat(folder + QStringLiteral("/stat"));
        ASSERT_TRUE(stat.open(QIODevice::WriteOnly));
        stat.write(QStringLiteral("%1 (%2) S %3 1 1 0 -1\n").arg(pid).arg(QLatin1String(command)).arg(parent).toUtf8());
    }
    void sandbox(std::int32_t pid, const char* appId, const char* instance)
    {
        QFile info(m_dir.filePath(QStringLiteral("%1/root/.flatpak-info").arg(pid)));
        ASSERT_TRUE(info.open(QIODevice::WriteOnly));
        info.write(QStringLiteral("[Application]\nname=%1\nruntime=runtime/x\n\n[Instance]\ninstance-id=%2\n")
                       .arg(QLatin1String(appId), QLatin1String(instance))
                       .toUtf8());
    }
    QString root() const { return m_dir.path(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

TEST(ProcRunningApplications, CreditsHelpersToTheApplicationThatStartedThem)
{
    FakeProc proc;
    const QString chromium = QStringLiteral("/usr/lib/chromium/chromium");
    proc.process(100, 1, QStringLiteral("/usr/bin/bash"));
    proc.process(200, 100, chromium);
    // The command holds spaces and parentheses, so the stat line reads "300 (chromium (audio)
    // helper) S 200 ...". The parent can be found only by reading on from the last closing
    // parenthesis.
    proc.process(300, 200, chromium, "chromium (audio) helper");
    // From 310 the credit climbs through 300 to 200, which run the same executable, and stops
    // there because the parent 100 runs bash.
    proc.process(310, 300, chromium);
    // A Flatpak: bwrap outside, the application and its helper inside one instance.
    proc.process(400, 1, QStringLiteral("/usr/bin/bwrap"));
    proc.process(401, 400, QStringLiteral("/app/extra/zoom/zoom"));
    // Its executable differs from that of 401, so the shared instance "7" is what ties the two
    // together. The climb stops at 401, since bwrap has no sandbox file.
    proc.process(402, 401, QStringLiteral("/app/extra/zoom/ZoomWebviewHost"));
    proc.sandbox(401, "us.zoom.Zoom", "7");
    proc.sandbox(402, "us.zoom.Zoom", "7");
    proc.process(500, 100, QStringLiteral("/usr/bin/parecord"));

    const QString applications = proc.path(QStringLiteral("applications"));
    QDir().mkpath(applications);
    QFile entry(applications + QStringLiteral("/chromium.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    // The translated name and the name in the action group are decoys: the lookup must return the
    // plain Name of the main group.
    entry.write("[Desktop Entry]\nType=Application\nName=Chromium Web Browser\nName[zz]=Other\nExec=/usr/bin/chromium %U\n"
                "[Desktop Action new]\nName=New Window\n");
    // Closing writes out the buffered text, so the lookup below reads a complete entry.
    entry.close();

    ProcRunningApplications running(proc.root(), {applications});
    struct Case {
        std::int32_t pid;
        std::int32_t responsible;
        const char* identifier;
    };
    const Case cases[] = {
        {310, 200, "chromium"}, {300, 200, "chromium"}, {200, 200, "chromium"}, {402, 401, "us.zoom.Zoom"},
        {401, 401, "us.zoom.Zoom"}, {500, 500, "parecord"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(running.responsibleProcess(c.pid), c.responsible) << c.pid;
        EXPECT_EQ(running.application(c.pid)->identifier, QString::fromLatin1(c.identifier)) << c.pid;
    }
    EXPECT_EQ(running.application(200)->name, QStringLiteral("Chromium Web Browser"));
    // No desktop entry matches parecord, so it has an identifier taken from its executable but an
    // empty name.
    EXPECT_EQ(running.application(500)->name, QString());
    EXPECT_EQ(running.sandboxAppId(402), QStringLiteral("us.zoom.Zoom"));
    EXPECT_EQ(running.sandboxAppId(300), QString());
    EXPECT_FALSE(running.application(999)) << "a process that is gone";
}

// Korvel's own helper, started from Korvel's executable, is Korvel's and never reported;
// a browser helper is credited to the browser.
TEST(MeetingAudioProcessMonitor, OverProcFindsTheBrowserBehindAHelperAndSkipsOwnHelpers)
{
    FakeProc proc;
    const QString korvel = QStringLiteral("/usr/bin/korvel");
    proc.process(kOwnPID, 1, korvel);
    // Same executable as its parent, so the helper is credited to kOwnPID and left out of the
    // report.
    proc.process(kOwnPID + 1, kOwnPID, korvel);
    proc.process(200, 1, QStringLiteral("/usr/lib/firefox-esr/firefox-esr"));
    proc.process(201, 200, QStringLiteral("/usr/lib/firefox-esr/firefox-esr"));
    // The folder for desktop entries was never created, so the browser's identifier has to come
    // from its executable.
    ProcRunningApplications running(proc.root(), {proc.path(QStringLiteral("none"))});
    FakeAudioInputClients streams;
    streams.set({stream(kOwnPID + 1, "korvel"), stream(201, "firefox-esr")});
    Reports reports;
    MeetingAudioProcessMonitor monitor(streams, running, nullptr, kOwnPID);
    monitor.setOnChange(reports.handler());
    monitor.start();
    monitor.waitUntilIdle();
    const auto lists = reports.take();
    // These two checks stop the test before the indexing below could reach past the end of a list.
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].size(), 1u);
    EXPECT_EQ(lists[0][0].pid, 201);
    EXPECT_EQ(lists[0][0].responsiblePID, 200);
    EXPECT_EQ(lists[0][0].application->identifier, QStringLiteral("firefox-esr"));
}
