/*
 * Wires a DockPresentation to the fixture's clock and frame driver, so that a test decides when
 * time passes and when a frame comes.
 */
#include "PresentationFixture.h"

namespace korvel::test {

PresentationFixture::PresentationFixture(bool profiling)
{
    DockPresentation::Environment environment;
    environment.clock = &clock;
    environment.frames = &driver;
    environment.reducesMotion = [this] { return reducedMotion; };
    environment.profiling = profiling;
    environment.writeStatistics = [this](const QByteArray& text) { statistics += text; };
    m_presentation = std::make_unique<DockPresentation>(std::move(environment));
    m_presentation->attach(&window);
}

void PresentationFixture::frames(int count, double step)
{
    for (int i = 0; i < count; ++i) {
        // Time moves first, so the frame sees the new instant.
        clock.advance(seconds(step));
        driver.fire();
    }
}

double PresentationFixture::runUntilSettled(double step, double limit)
{
    double elapsed = 0;
    // The limit ends a motion that never settles; a result at or above it means just that.
    while (driver.running() && elapsed < limit) {
        frames(1, step);
        elapsed += step;
    }
    return elapsed;
}

} // namespace korvel::test
