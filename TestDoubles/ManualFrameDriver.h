#pragma once
// Frames fired by hand, for tests and benchmarks that move time themselves.

#include "Rendering/Presentation/DockFrameDriver.h"

#include <functional>
#include <memory>

namespace korvel {

class ManualFrameDriver final : public DockFrameDriver {
public:
    std::unique_ptr<DockFrameSource> start(QWindow* window, std::function<void()> onFrame) override;

    // False stands for a machine without a screen: start() then fails.
    bool available = true;
    double rate = 120;

    bool running() const { return m_onFrame != nullptr; }
    // Delivers one frame to the running source, if any.
    void fire() const;

private:
    struct Source;
    std::function<void()> m_onFrame;
};

} // namespace korvel
