// The meeting search index over 1,000 meetings with one-hour transcripts: building it, one
// search over every meeting, and the memory the built index holds.

#include "../BenchResident.h"
#include "../MeetingLibraryFixture.h"
#include "Meetings/Search/MeetingSearchIndex.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>

using namespace korvel;

namespace {

const QList<MeetingRecord>& library()
{
    static const QList<MeetingRecord> records = [] {
        QList<MeetingRecord> out;
        for (int i = 0; i < bench::kLibraryMeetings; ++i)
            out.append(bench::oneHourMeeting(i));
        return out;
    }();
    return records;
}

void BM_BuildIndex(benchmark::State& state)
{
    const QList<MeetingRecord>& records = library();
    const double before = bench::residentMegabytes(QCoreApplication::applicationPid());
    std::unique_ptr<MeetingSearchIndex> kept;
    for (auto _ : state) {
        auto index = std::make_unique<MeetingSearchIndex>(records, QStringLiteral("Ann Lee"));
        benchmark::DoNotOptimize(index.get());
        if (!kept)
            kept = std::move(index);
    }
    state.counters["index_MB"] = bench::residentMegabytes(QCoreApplication::applicationPid()) - before;
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Search(benchmark::State& state)
{
    static const MeetingSearchIndex index(library(), QStringLiteral("Ann Lee"));
    for (auto _ : state) {
        const MeetingSearchResponse response =
            index.search(QStringLiteral("launch thursday"), MeetingSearchScope::all, 200, std::nullopt, std::nullopt,
                         std::nullopt);
        benchmark::DoNotOptimize(response.totalHitCount);
    }
}
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond);

} // namespace
