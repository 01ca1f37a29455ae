#pragma once
// A presentation on a hand-moved clock whose frames the test fires itself.

#include "Core/Clock.h"
#include "Rendering/Presentation/DockPresentation.h"
#include "TestDoubles/ManualFrameDriver.h"

#include <QWindow>

#include <memory>

namespace korvel::test {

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
