/*
 * Claims the screen saver's name on a bus connection of its own and sends its signal directly from
 * the calling thread, without a loop.
 */
#include "tests/Platform/Logind/FakeScreenSaver.h"

#include <systemd/sd-bus.h>

namespace korvel::test {

namespace {
constexpr char kName[] = "org.freedesktop.ScreenSaver";
constexpr char kPath[] = "/org/freedesktop/ScreenSaver";
} // namespace

FakeScreenSaver::FakeScreenSaver()
{
    if (sd_bus_open_user(&m_bus) < 0)
        return;
    m_running = sd_bus_request_name(m_bus, kName, 0) >= 0;
}

FakeScreenSaver::~FakeScreenSaver()
{
    if (m_bus)
        sd_bus_flush_close_unref(m_bus);
}

void FakeScreenSaver::activeChanged(bool active)
{
    // Call only while running() is true.
    sd_bus_emit_signal(m_bus, kPath, kName, "ActiveChanged", "b", int(active));
    sd_bus_flush(m_bus);
}

} // namespace korvel::test
