#pragma once
// Where a rail's animation frames come from. The presentation asks a driver for frames
// only while something moves; tests hand it a driver whose frames they fire by hand.

#include <functional>
#include <memory>

class QScreen;
class QWindow;

namespace korvel {

// The screen's refresh rate in whole frames per second (59.94 Hz counts as 60); 0 without
// a screen.
int screenFrameRate(const QScreen* screen);

// A running series of frame callbacks; destroying it stops them.
class DockFrameSource {
public:
    virtual ~DockFrameSource() = default;
    // Frames per second the source was asked for.
    virtual double preferredRate() const = 0;
};

class DockFrameDriver {
public:
    virtual ~DockFrameDriver() = default;
    // Calls `onFrame` once a frame on the main thread, paced by `window`'s screen (the
    // primary screen without a window). Returns null when no screen can drive frames.
    // The source may be destroyed from inside `onFrame`.
    virtual std::unique_ptr<DockFrameSource> start(QWindow* window, std::function<void()> onFrame) = 0;
};

// Frames from the window's own frame clock while it is shown (a Qt Quick window's
// afterAnimating, update requests on any other window), never faster than the screen's
// rate (at most 120 Hz); from a timer at that rate when there is no window, it is hidden
// or gone, or it stops delivering frames, so motion never stalls.
class QtFrameDriver final : public DockFrameDriver {
public:
    std::unique_ptr<DockFrameSource> start(QWindow* window, std::function<void()> onFrame) override;
    static QtFrameDriver& shared();
};

} // namespace korvel
