// Constructing the meeting store on a library of 1,000 one-hour meetings until it has
// loaded, with the longest stretch the main thread spent without returning to its event
// loop.

#include "Meetings/Store/MeetingHub.h"
#include "bench/BenchMain.h"
#include "bench/MeetingLibraryFixture.h"
#include "bench/meetingstore/NoCapture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

using namespace korvel;

namespace {

using bench::kLibraryMeetings;

void constructUntilLoaded(benchmark::State& state)
{
    const QString root = bench::meetingLibrary();
    double longestStall = 0;
    for (auto _ : state) {
        MeetingHub store(MeetingStoreParts{
            .capture = std::make_unique<bench::NoCapture>(),
            .analyzer = nullptr,
            .directory = root,
            .trashItem = [](const QString&) {},
            .clock = SystemClock::shared(),
            .scheduler = QtScheduler::shared(),
            .accountName = [] { return QStringLiteral("Dana Fox"); },
            .systemLocale = [] { return QStringLiteral("en_US"); },
        });
        QElapsedTimer sinceLastTurn;
        sinceLastTurn.start();
        while (store.list().isLoading()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            longestStall = std::max(longestStall, double(sinceLastTurn.nsecsElapsed()) / 1e6);
            sinceLastTurn.restart();
        }
        if (store.list().records().size() != kLibraryMeetings)
            state.SkipWithError("not every meeting loaded");
    }
    state.counters["meetings"] = kLibraryMeetings;
    state.counters["longest_stall_ms"] = longestStall;
}

} // namespace

BENCHMARK(constructUntilLoaded)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    return korvel::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
