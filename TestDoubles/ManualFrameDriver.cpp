/*
 * Lets the caller fire frames by hand, through the callback kept from the last successful start.
 */
#include "TestDoubles/ManualFrameDriver.h"

namespace korvel {

struct ManualFrameDriver::Source final : DockFrameSource {
    explicit Source(ManualFrameDriver& driver) : driver(driver) {}
    // Destroying the source ends the frames: later fires do nothing. The driver must outlive it.
    ~Source() override { driver.m_onFrame = nullptr; }
    double preferredRate() const override { return driver.rate; }
    ManualFrameDriver& driver;
};

std::unique_ptr<DockFrameSource> ManualFrameDriver::start(QWindow*, std::function<void()> onFrame)
{
    if (!available)
        return nullptr;
    m_onFrame = std::move(onFrame);
    return std::make_unique<Source>(*this);
}

void ManualFrameDriver::fire() const
{
    // A copy: the frame may stop the source, which clears m_onFrame.
    if (auto frame = m_onFrame)
        frame();
}

} // namespace korvel
