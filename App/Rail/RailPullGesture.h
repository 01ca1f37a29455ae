#pragma once
// Pull-to-pin on the rail strip: a leftward drag stretches the rail and, released at or
// past the commit distance, pins or unpins it once the stretch has sprung back. Fed the
// drag's translation in canvas points; plays the threshold haptic once per crossing.

#include <QString>

#include <functional>
#include <optional>

namespace korvel {

class RailPullGesture {
public:
    struct Hooks {
        std::function<bool()> isPinned;
        std::function<bool()> beginPinPull;
        std::function<void(std::optional<bool> pin)> finishPinPull;
        std::function<void(double distance, double at)> updatePull;
        // Runs `completion` once the stretch has sprung back.
        std::function<void(std::function<void()> completion)> releasePull;
        std::function<void()> thresholdHaptic;
    };

    explicit RailPullGesture(Hooks hooks) : m_hooks(std::move(hooks)) {}

    // The drag moved: translation (dx, dy), started at canvas y `startY`.
    void change(double dx, double dy, double startY);
    // The drag ended with translation dx.
    void end(double dx);
    // The drag was cancelled without an end.
    void cancel();

    bool isPulling() const { return m_targetPinned.has_value(); }
    bool thresholdReached() const { return m_thresholdReached; }

private:
    void finish(bool committed);

    Hooks m_hooks;
    std::optional<bool> m_targetPinned;
    bool m_thresholdReached = false;
};

} // namespace korvel
