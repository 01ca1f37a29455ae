#pragma once
// A presentation on a hand-moved clock whose frames the test fires itself.

#include "Core/Clock.h"
#include "Rendering/Presentation/DockPresentation.h"

#include <QWindow>

#include <functional>
#include <memory>

namespace korvel::test {

class ManualFrameDriver final : public DockFrameDriver {
public:
    std::unique_ptr<DockFrameSource> start(QWindow*, std::function<void()> onFrame) override;

    bool available = true;        // false: no screen can drive frames
    bool running() const { return m_onFrame != nullptr; }
    void fire() const { if (auto frame = m_onFrame) frame(); }

private:
    struct Source;
    std::function<void()> m_onFrame;
};

class PresentationFixture {
public:
    explicit PresentationFixture(bool profiling = false);

    DockPresentation& presentation() { return *m_presentation; }
    const DockFrame& frame() const { return m_presentation->frame(); }
    // Advances the clock by `step` and fires a frame, `count` times.
    void frames(int count, double step = 0.01);
    // Fires frames until the presentation pauses; returns the seconds that took.
    double runUntilSettled(double step = 0.01, double limit = 10);

    ManualClock clock;
    ManualFrameDriver driver;
    bool reducedMotion = false;
    QByteArray statistics;
    QWindow window;

private:
    std::unique_ptr<DockPresentation> m_presentation;
};

} // namespace korvel::test
