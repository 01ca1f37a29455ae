#pragma once
// A stand-in for the desktop's screen saver on the private session bus of the test
// services: it owns "org.freedesktop.ScreenSaver" and announces ActiveChanged when told to.

typedef struct sd_bus sd_bus;

namespace korvel::test {

class FakeScreenSaver {
public:
    FakeScreenSaver();
    ~FakeScreenSaver();
    FakeScreenSaver(const FakeScreenSaver&) = delete;
    FakeScreenSaver& operator=(const FakeScreenSaver&) = delete;

    // The name is owned.
    bool running() const { return m_running; }
    // Emits ActiveChanged(active) as the screen saver.
    void activeChanged(bool active);

private:
    sd_bus* m_bus = nullptr;
    bool m_running = false;
};

} // namespace korvel::test
