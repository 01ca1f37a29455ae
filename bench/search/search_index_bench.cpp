// The meeting search index over 1,000 meetings with one-hour transcripts: building it, one
// search over every meeting, and the memory the built index holds. Beside it, a meeting whose
// title and one transcript segment hold 50 MB each: building its index, and a search that
// matches both with a word they repeat throughout.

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

// 50 MB of words (as UTF-8 in the file), as a file written elsewhere may hold in one text.
QString fiftyMegabytes(const QString& lead)
{
    QString text = lead;
    const QString words = QStringLiteral(" alpha beta gamma delta epsilon zeta eta theta iota kappa");
    text.reserve(50 * 1024 * 1024 + 64);
    while (text.size() < 50 * 1024 * 1024)
        text += words;
    return text;
}

const QList<MeetingRecord>& hugeMeeting()
{
    static const QList<MeetingRecord> records = [] {
        MeetingRecord record;
        record.event.title = fiftyMegabytes(QStringLiteral("Title"));
        record.status = MeetingStatus::ready;
        record.transcript = {MeetingTranscriptSegment{QStringLiteral("microphone-1"), std::nullopt,
                                                      fiftyMegabytes(QStringLiteral("Segment")),
                                                      0, 60, MeetingAudioTrack::microphone}};
        return QList<MeetingRecord>{record};
    }();
    return records;
}

void BM_BuildIndexOf50MegabyteTexts(benchmark::State& state)
{
    const QList<MeetingRecord>& records = hugeMeeting();
    for (auto _ : state) {
        const MeetingSearchIndex index(records, QStringLiteral("Ann Lee"));
        benchmark::DoNotOptimize(&index);
    }
}
BENCHMARK(BM_BuildIndexOf50MegabyteTexts)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SearchA50MegabyteSegment(benchmark::State& state)
{
    static const MeetingSearchIndex index(hugeMeeting(), QStringLiteral("Ann Lee"));
    for (auto _ : state) {
        const MeetingSearchResponse response = index.search(QStringLiteral("kappa"), MeetingSearchScope::all, 200,
                                                            std::nullopt, std::nullopt, std::nullopt);
        benchmark::DoNotOptimize(response.totalHitCount);
    }
}
BENCHMARK(BM_SearchA50MegabyteSegment)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
