#pragma once
// Tags asynchronous work with a revision so that a completion arriving after newer
// work started is recognised as stale and dropped.

#include <atomic>
#include <cstdint>

namespace korvel {

class RevisionCounter {
public:
    using Revision = std::uint64_t;
    Revision advance() { return ++m_current; }
    Revision current() const { return m_current; }
    bool isCurrent(Revision revision) const { return revision == m_current; }

private:
    Revision m_current = 0;
};

// The newest of a series of requests, advanced on the thread that makes them and read on
// the worker that serves them too, so a job for a request that is no longer the newest can
// skip its work. Advancing with no request behind it supersedes every one made so far.
class LatestRequest {
public:
    using Revision = RevisionCounter::Revision;
    Revision advance() { return m_latest.fetch_add(1) + 1; }
    bool isLatest(Revision revision) const { return m_latest.load() == revision; }

private:
    std::atomic<Revision> m_latest{0};
};

} // namespace korvel
