#pragma once
// Tags asynchronous work with a revision so that a completion arriving after newer
// work started is recognised as stale and dropped.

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

} // namespace korvel
