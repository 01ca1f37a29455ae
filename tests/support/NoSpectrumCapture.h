#pragma once
// A spectrum capture that hears nothing: it never starts and stops at once.

#include "Modules/Media/MediaSpectrumCapture.h"

#include <functional>

namespace korvel::test {

class NoSpectrumCapture final : public MediaSpectrumCapture {
public:
    void setOnFrame(FrameCallback) override {}
    void start(StartCompletion) override {}
    void stop(std::function<void()> stopped) override
    {
        if (stopped)
            stopped();
    }
};

} // namespace korvel::test
