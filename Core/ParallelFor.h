#pragma once
// A loop whose steps run at once on the calling thread and the global thread pool.

#include <QtGlobal>

#include <functional>

namespace korvel {

// Calls `work(i)` once for each i in [0, count) on the calling thread and on threads of the
// global pool, and returns when every call is done. Calls run in any order and at the same
// time, so each may touch only what belongs to its index. The caller takes steps itself and
// never waits for a pool thread that has not started, so a call from a pool thread cannot
// deadlock on a busy pool. The first exception a step throws is rethrown here once every
// step has run.
void parallelFor(qsizetype count, const std::function<void(qsizetype)>& work);

} // namespace korvel
