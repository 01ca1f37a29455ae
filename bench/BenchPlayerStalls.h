#pragma once
// What the player benches share: the sound server's loop held from another thread, and the
// report of the longest stalls of play, pause, seek and stop. Needs a PulseAudio server: run
// the bench inside scripts/with-test-services.sh.

#include "Platform/PulseAudio/PulseConnection.h"
#include "bench/BenchStall.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace korvel::bench {

// The connection's ready context; null, with the benchmark skipped, when no server answers.
inline std::shared_ptr<PulseContext> readyContext(benchmark::State& state, PulseConnection& connection)
{
    try {
        return connection.context();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

// Holds the loop's lock from a thread of its own, as a slow read in a stream's write
// callback holds it: `holdMs` of every `periodMs` until it goes.
class LoopHolder {
public:
    LoopHolder(std::shared_ptr<PulseContext> context, int holdMs, int periodMs)
        : m_context(std::move(context)), m_thread([this, holdMs, periodMs] {
              while (!m_done) {
                  {
                      PulseContext::Lock lock(*m_context);
                      std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(periodMs - holdMs));
              }
          })
    {
    }
    ~LoopHolder()
    {
        m_done = true;
        m_thread.join();
    }

private:
    std::shared_ptr<PulseContext> m_context;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// Reports each control's longest stall and the longest of them all.
inline void reportControlStalls(benchmark::State& state, const StallMeter& play, const StallMeter& pause,
                                const StallMeter& seek, const StallMeter& stop)
{
    state.counters["play_stall_ms"] = play.longestMs();
    state.counters["pause_stall_ms"] = pause.longestMs();
    state.counters["seek_stall_ms"] = seek.longestMs();
    state.counters["stop_stall_ms"] = stop.longestMs();
    state.counters["longest_stall_ms"] =
        std::max({play.longestMs(), pause.longestMs(), seek.longestMs(), stop.longestMs()});
}

} // namespace korvel::bench
