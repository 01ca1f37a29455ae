#pragma once
// A check a store asks before it starts recording; it allows everything until one is installed.

#include <functional>

namespace korvel {

class RecordingStartGuard {
public:
    void install(std::function<bool()> check) { m_check = std::move(check); }
    bool allows() const { return !m_check || m_check(); }

private:
    std::function<bool()> m_check;
};

} // namespace korvel
