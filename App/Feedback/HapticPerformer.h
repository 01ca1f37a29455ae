#pragma once
// Trackpad haptics. Linux desktops offer no haptic device, so the performer the
// application uses does nothing; the preferences that gate it still apply.

namespace korvel {

class HapticPerformer {
public:
    enum class Pattern { levelChange, alignment };
    virtual ~HapticPerformer() = default;
    virtual void perform(Pattern pattern) = 0;
};

class NoHapticPerformer final : public HapticPerformer {
public:
    void perform(Pattern) override {}
};

} // namespace korvel
