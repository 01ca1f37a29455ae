// Loading a library of 1,000 meetings, each with a one-hour transcript and notes.

#include "Meetings/Repository/MeetingLibraryFiles.h"
#include "bench/MeetingLibraryFixture.h"

#include <benchmark/benchmark.h>

#include <QDir>

using namespace korvel;

namespace {

using bench::kLibraryMeetings;

// The library's path and byte total are worked out before the timed loop, so a round covers only
// making the reader, loading every record and freeing both.
void loadLibrary(benchmark::State& state)
{
    const QString root = bench::meetingLibrary();
    qint64 bytes = 0;
    for (const QString& name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        bytes += QFileInfo(root + QLatin1Char('/') + name + QStringLiteral("/meeting.json")).size();
    for (auto _ : state) {
        MeetingLibraryFiles files(root, [](const QString&) {});
        const auto result = files.load();
        // A short load would look like a fast one, so a wrong record count marks the run as
        // failed.
        if (result.records.size() != kLibraryMeetings)
            state.SkipWithError("not every meeting loaded");
        benchmark::DoNotOptimize(result);
    }
    state.counters["meetings"] = kLibraryMeetings;
    state.counters["MB"] = double(bytes) / 1e6;
    // The rate counts only the meeting.json bytes, once per round, over wall time.
    state.SetBytesProcessed(state.iterations() * bytes);
}

} // namespace

BENCHMARK(loadLibrary)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
