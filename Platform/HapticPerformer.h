#pragma once
// Trackpad haptics. Linux desktops offer no haptic device, so the application uses the
// null performer; the preferences that gate haptics still apply.

namespace korvel {

class HapticPerformer {
public:
    enum class Pattern { levelChange, alignment };
    virtual ~HapticPerformer() = default;
    // Plays the pattern on the device now; returns at once.
    virtual void perform(Pattern pattern) = 0;
};

class NoHapticPerformer final : public HapticPerformer {
public:
    void perform(Pattern) override {}
};

} // namespace korvel
