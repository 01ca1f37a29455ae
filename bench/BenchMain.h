#pragma once
// The main() of a bench whose code needs a Qt application: the application lives on
// main()'s stack, so it outlives every benchmark and is gone before the statics are.

#include <benchmark/benchmark.h>

namespace korvel::bench {

template <typename Application>
int runBenchmarks(int argc, char** argv)
{
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace korvel::bench
