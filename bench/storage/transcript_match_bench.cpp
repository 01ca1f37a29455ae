// match(for:) and activeSegment(at:) over a one-hour transcript: about 9,000 words in 600
// segments with word times. The views run them per row and per playback tick.

#include "Modules/Recorder/RecorderTranscriptDocument.h"
#include "bench/storage/BenchText.h"

#include <benchmark/benchmark.h>

using namespace korvel;

namespace {

RecorderTranscriptDocument oneHour()
{
    std::mt19937 random(11);
    std::vector<RecorderTranscriptSegment> segments;
    const double wordSeconds = 3600.0 / 9000;
    double time = 0;
    QStringList texts;
    for (int s = 0; s < 600; ++s) {
        const QString text = bench::prose(random, 15);
        std::vector<RecorderTranscriptWord> words;
        const double start = time;
        for (const QString& word : text.split(QLatin1Char(' '))) {
            words.push_back({QLatin1Char(' ') + word, time, time + wordSeconds});
            time += wordSeconds;
        }
        segments.push_back({text, start, time, std::move(words)});
        texts.append(text);
    }
    return {texts.join(QLatin1Char(' ')), std::move(segments)};
}

const RecorderTranscriptDocument& document()
{
    static const RecorderTranscriptDocument shared = oneHour();
    return shared;
}

void BM_MatchNoHit(benchmark::State& state)
{
    // The worst case: every segment searched for the phrase and each term.
    for (auto _ : state)
        benchmark::DoNotOptimize(document().match(QStringLiteral("nothing here")));
}

// Two words of middling frequency, not next to each other.
void BM_MatchTerms(benchmark::State& state)
{
    const QString query = bench::vocabulary()[500] + QLatin1Char(' ') + bench::vocabulary()[3000];
    for (auto _ : state)
        benchmark::DoNotOptimize(document().match(query));
}

// An upper-case query for a word with "ß", which folds to a longer text.
void BM_MatchFoldedQuery(benchmark::State& state)
{
    QString query;
    for (int rank = 1000; query.isEmpty(); ++rank)
        if (bench::vocabulary()[rank].contains(QChar(0xDF)))
            query = bench::vocabulary()[rank].toUpper();
    for (auto _ : state)
        benchmark::DoNotOptimize(document().match(query));
}

void BM_ActiveSegment(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(document().activeSegment(3500));
}

} // namespace

BENCHMARK(BM_MatchNoHit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchTerms)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchFoldedQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActiveSegment)->Unit(benchmark::kMicrosecond);
