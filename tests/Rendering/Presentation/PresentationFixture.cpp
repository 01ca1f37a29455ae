#include "PresentationFixture.h"

namespace korvel::test {

struct ManualFrameDriver::Source final : DockFrameSource {
    explicit Source(ManualFrameDriver& driver) : driver(driver) {}
    ~Source() override { driver.m_onFrame = nullptr; }
    double preferredRate() const override { return 120; }
    ManualFrameDriver& driver;
};

std::unique_ptr<DockFrameSource> ManualFrameDriver::start(QWindow*, std::function<void()> onFrame)
{
    if (!available)
        return nullptr;
    m_onFrame = std::move(onFrame);
    return std::make_unique<Source>(*this);
}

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
        clock.advance(seconds(step));
        driver.fire();
    }
}

double PresentationFixture::runUntilSettled(double step, double limit)
{
    double elapsed = 0;
    while (driver.running() && elapsed < limit) {
        frames(1, step);
        elapsed += step;
    }
    return elapsed;
}

} // namespace korvel::test
