#pragma once
// A stand-in for systemd-logind on the private session bus of the test services: it owns
// "org.freedesktop.login1", hands out inhibitor locks and announces sleep when told to.

#include <functional>
#include <memory>
#include <string>

namespace korvel::test {

class FakeLogind {
public:
    FakeLogind();
    ~FakeLogind();
    FakeLogind(const FakeLogind&) = delete;
    FakeLogind& operator=(const FakeLogind&) = delete;

    // The name is owned and requests are being answered.
    bool running() const;
    // Emits PrepareForSleep(goingToSleep) as logind.
    void prepareForSleep(bool goingToSleep);
    // Emits the same signal from another connection, which is not logind; returns once the bus
    // has passed it on.
    void prepareForSleepAsStranger(bool goingToSleep);
    // A round trip on Qt's own session bus connection, pumping the event loop until it is
    // answered: whatever the bus passed on to that connection before has arrived.
    static bool roundTripOnQtBus();
    // Inhibitor locks handed out whose holder has not closed them yet.
    int heldLocks() const;
    // "what" and "mode" of the last Inhibit call, joined by a space.
    std::string lastInhibit() const;

    struct State;

private:
    std::unique_ptr<State> m_state;
};

} // namespace korvel::test
