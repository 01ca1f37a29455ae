// The audio process monitor's refresh on its queue with 50 record streams, and what an idle
// monitor costs.

#include "Meetings/CallDetection/MeetingAudioProcessMonitor.h"
#include "Platform/ProcRunningApplications.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <algorithm>
#include <atomic>
#include <thread>
#include <mutex>

using namespace korvel;

namespace {

// 50 streams, announced on demand; each refresh sees new process ids, so nothing is cached.
class Streams final : public AudioInputClients {
public:
    std::vector<AudioInputClient> current() override
    {
        std::lock_guard guard(mutex);
        ++listings;
        return list;
    }
    std::unique_ptr<AudioInputClientWatch> watch(std::function<void()> callback) override
    {
        std::lock_guard guard(mutex);
        changed = std::move(callback);
        return std::make_unique<AudioInputClientWatch>();
    }
    void renew(std::int32_t firstPid, bool reversed = false)
    {
        std::function<void()> announce;
        {
            std::lock_guard guard(mutex);
            list.clear();
            for (std::int32_t i = 0; i < 50; ++i) {
                AudioInputClient client;
                client.pid = firstPid + i;
                client.binary = QStringLiteral("firefox-esr");
                client.applicationName = QStringLiteral("Firefox");
                list.push_back(client);
            }
            if (reversed)
                std::reverse(list.begin(), list.end());
            announce = changed;
        }
        announce();
    }

    std::mutex mutex;
    std::vector<AudioInputClient> list;
    std::function<void()> changed;
    std::atomic<int> listings{0};
};

// A monitor of fake streams, started and idle, counting its reports.
struct CountedMonitor {
    Streams streams;
    ProcRunningApplications applications;
    std::atomic<int> reports{0};
    MeetingAudioProcessMonitor monitor{streams, applications};

    CountedMonitor()
    {
        monitor.setOnChange([this](const auto&) { ++reports; });
        monitor.start();
        monitor.waitUntilIdle();
    }
};

// Process ids that run on this machine, so each refresh reads real /proc entries.
std::vector<std::int32_t> runningPids()
{
    std::vector<std::int32_t> pids;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs))
        if (bool ok = false; name.toInt(&ok) > 1 && ok)
            pids.push_back(name.toInt());
    return pids;
}

void RefreshWithFiftyStreams(benchmark::State& state)
{
    CountedMonitor counted;
    const auto pids = runningPids();
    const std::int32_t highest = pids.empty() ? 4000 : *std::max_element(pids.begin(), pids.end());
    std::int32_t first = 2;
    for (auto _ : state) {
        // A window of ids: real processes where they exist, gone ones elsewhere.
        first = first + 50 > highest ? 2 : first + 50;
        counted.streams.renew(first);
        counted.monitor.waitUntilIdle();
    }
    state.counters["reports"] = double(counted.reports.load());
}
BENCHMARK(RefreshWithFiftyStreams)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The usual refresh: the same 50 processes, reported in another order (what /proc said is kept).
void RefreshWithFiftyKnownStreams(benchmark::State& state)
{
    CountedMonitor counted;
    bool flip = false;
    for (auto _ : state) {
        counted.streams.renew(2, flip = !flip);
        counted.monitor.waitUntilIdle();
    }
    state.counters["reports"] = double(counted.reports.load());
}
BENCHMARK(RefreshWithFiftyKnownStreams)->Unit(benchmark::kMicrosecond)->UseRealTime();

// An idle monitor whose watch hears the server lists nothing: the poll runs only without one.
void IdleMonitorListings(benchmark::State& state)
{
    for (auto _ : state) {
        Streams streams;
        ProcRunningApplications applications;
        MeetingAudioProcessMonitor monitor(streams, applications);
        monitor.start();
        monitor.waitUntilIdle();
        const int before = streams.listings;
        std::this_thread::sleep_for(std::chrono::milliseconds(6500));
        state.counters["listings in 6.5 s"] = double(streams.listings - before);
    }
}
BENCHMARK(IdleMonitorListings)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
