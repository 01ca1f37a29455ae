// The history database at its sizes of concern: clipboard listing and search over 100,000
// entries, transcript search over 1,000 transcripts. Each benchmark reports the 95th
// percentile of single queries as "p95_ms" beside the mean.

#include "Core/Clock.h"
#include "Storage/HistoryDatabase.h"
#include "bench/storage/BenchText.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using namespace korvel;

namespace {

constexpr int kClipboardEntries = 100000;
constexpr int kTranscripts = 1000;
constexpr int kPage = 51; // the panel shows 50 and asks for one more

// tmpfs when there is one: the benchmark measures queries, not the disk's flushes while filling.
QString temporaryBase() { return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath(); }

struct Fixture {
    QTemporaryDir folder{temporaryBase() + QStringLiteral("/korvel-bench-XXXXXX")};
    ManualClock clock{ReferenceDate{700000000}};
    std::unique_ptr<HistoryDatabase> database;

    Fixture()
    {
        database = std::make_unique<HistoryDatabase>(clock, folder.path());
        std::mt19937 random(7);
        std::uniform_int_distribution<int> length(1, 40);
        for (int i = 0; i < kClipboardEntries; ++i) {
            clock.advance(seconds(1));
            database->addClipboardEntry(ClipboardEntryKind::Text, bench::prose(random, length(random)),
                                        QString::number(i));
        }
        for (int i = 0; i < kTranscripts; ++i) {
            // About five minutes of speech each.
            database->upsertTranscript(QUuid::createUuid(),
                                       QUrl::fromLocalFile(QStringLiteral("/r/%1.m4a").arg(i)),
                                       ReferenceDate{double(i) * 3600}, 300, bench::prose(random, 750));
        }
    }
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

// Runs `query(i)` once per iteration and reports the 95th percentile.
template <typename Query>
void timeQueries(benchmark::State& state, Query&& query)
{
    std::vector<double> milliseconds;
    size_t rows = 0;
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        rows += query(i++);
        milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["p95_ms"] = milliseconds[std::min(milliseconds.size() - 1, milliseconds.size() * 95 / 100)];
    state.counters["rows"] = double(rows) / double(milliseconds.size());
}

// Every 50th word from rank 50 on: what a search for something specific looks like.
QStringList specificWords()
{
    QStringList words;
    for (int rank = 50; rank < bench::kVocabularySize; rank += 50)
        words.append(bench::vocabulary()[rank]);
    return words;
}

// The 20 most frequent words and two-letter beginnings: a search that matches a large
// share of all rows, every one of which is ranked.
QStringList broadQueries()
{
    QStringList queries = bench::vocabulary().mid(0, 20);
    queries.append({u"ka"_qs, u"lo"_qs, u"ha"_qs, u"ss"_qs});
    return queries;
}

void BM_ClipboardFirstPage(benchmark::State& state)
{
    HistoryDatabase& database = *fixture().database;
    timeQueries(state, [&](int) { return database.clipboardEntries(QString(), false, kPage).size(); });
}

void BM_ClipboardSearchSpecific(benchmark::State& state)
{
    HistoryDatabase& database = *fixture().database;
    const QStringList queries = specificWords();
    timeQueries(state, [&](int i) { return database.clipboardEntries(queries[i % queries.size()], false, kPage).size(); });
}

void BM_ClipboardSearchBroad(benchmark::State& state)
{
    HistoryDatabase& database = *fixture().database;
    const QStringList queries = broadQueries();
    timeQueries(state, [&](int i) { return database.clipboardEntries(queries[i % queries.size()], false, kPage).size(); });
}

// No letter or digit: a LIKE scan of every row.
void BM_ClipboardSearchLike(benchmark::State& state)
{
    HistoryDatabase& database = *fixture().database;
    const QStringList queries{u"%"_qs, u"- -"_qs, u"?!"_qs};
    timeQueries(state, [&](int i) { return database.clipboardEntries(queries[i % queries.size()], false, kPage).size(); });
}

void BM_TranscriptSearch(benchmark::State& state)
{
    HistoryDatabase& database = *fixture().database;
    const QStringList queries = specificWords();
    timeQueries(state, [&](int i) { return database.searchTranscripts(queries[i % queries.size()], 2147483647).size(); });
}

void BM_TranscriptSearchBroad(benchmark::State& state)
{
    HistoryDatabase& database = *fixture().database;
    const QStringList queries = broadQueries();
    timeQueries(state, [&](int i) { return database.searchTranscripts(queries[i % queries.size()], 2147483647).size(); });
}

} // namespace

BENCHMARK(BM_ClipboardFirstPage);
BENCHMARK(BM_ClipboardSearchSpecific);
BENCHMARK(BM_ClipboardSearchBroad);
BENCHMARK(BM_ClipboardSearchLike);
BENCHMARK(BM_TranscriptSearch);
BENCHMARK(BM_TranscriptSearchBroad);
