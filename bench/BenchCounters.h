#pragma once
// Counters a bench reports from timings it collected itself.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace korvel::bench {

// "median_ms" and "max_ms" of `milliseconds`, which must not be empty.
inline void reportMedianAndMax(benchmark::State& state, std::vector<double> milliseconds)
{
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["max_ms"] = milliseconds.back();
}

} // namespace korvel::bench
