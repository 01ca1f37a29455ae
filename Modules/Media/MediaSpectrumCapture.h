#pragma once
// What the spectrum store drives: one capture of the system-audio spectrum, started once
// and stopped once.

#include "Modules/Media/MediaSpectrumFrame.h"

#include <exception>
#include <functional>

namespace korvel {

class MediaSpectrumCapture {
public:
    using FrameCallback = std::function<void(const MediaSpectrumFrame&)>;
    // Null on success, else the error (a MediaSpectrumCaptureFailure).
    using StartCompletion = std::function<void(std::exception_ptr)>;

    // Waits for the work under way and tears down what still runs.
    virtual ~MediaSpectrumCapture() = default;
    // Set once, before start(); called on the capture's analysis thread.
    virtual void setOnFrame(FrameCallback onFrame) = 0;
    // Starts in the background and returns at once; `completion` runs on the capture's
    // control thread. A failed start has already torn down what it built.
    virtual void start(StartCompletion completion) = 0;
    // Tears down in the background, after a start still under way, and returns at once;
    // `stopped` runs on the control thread once nothing is left.
    virtual void stop(std::function<void()> stopped = {}) = 0;
};

} // namespace korvel
