// Constructing the meeting store on a library of 1,000 one-hour meetings until it has
// loaded, with the longest stretch the main thread spent without returning to its event
// loop (to a millisecond). The store's teardown is timed apart.

#include "Meetings/Store/MeetingHub.h"
#include "bench/BenchMain.h"
#include "bench/MeetingLibraryFixture.h"
#include "bench/meetingstore/NoCapture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <optional>

using namespace korvel;

namespace {

using bench::kLibraryMeetings;

void constructUntilLoaded(benchmark::State& state)
{
    const QString root = bench::meetingLibrary();
    double longestStall = 0;
    double teardownMs = 0;
    for (auto _ : state) {
        std::optional<MeetingHub> store;
        store.emplace(MeetingStoreParts{
            .capture = std::make_unique<bench::NoCapture>(),
            .analyzer = nullptr,
            .directory = root,
            .trashItem = [](const QString&) {},
            .clock = SystemClock::shared(),
            .scheduler = QtScheduler::shared(),
            .accountName = [] { return QStringLiteral("Dana Fox"); },
            .systemLocale = [] { return QStringLiteral("en_US"); },
        });
        // The loop sleeps until an event comes, as the application's does, and the timer
        // wakes it every millisecond, so a turn that comes late is the main thread busy.
        // (processEvents with a time limit never sleeps: it would take a core from the load.)
        QTimer turns;
        turns.setTimerType(Qt::PreciseTimer);
        turns.start(1);
        QElapsedTimer sinceLastTurn;
        sinceLastTurn.start();
        while (store->list().isLoading()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            longestStall = std::max(longestStall, double(sinceLastTurn.nsecsElapsed()) / 1e6);
            sinceLastTurn.restart();
        }
        if (store->list().records().size() != kLibraryMeetings)
            state.SkipWithError("not every meeting loaded");
        // Freeing the loaded meetings is no part of loading them; it is reported apart.
        state.PauseTiming();
        QElapsedTimer teardown;
        teardown.start();
        store.reset();
        teardownMs += double(teardown.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    state.counters["meetings"] = kLibraryMeetings;
    state.counters["longest_stall_ms"] = longestStall;
    state.counters["teardown_ms"] = teardownMs / double(state.iterations());
}

} // namespace

BENCHMARK(constructUntilLoaded)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    return korvel::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
