#pragma once
// The system-audio samples to spectrum frames. The tap's audio thread hands every buffer to
// consume(), which fills the three sample blocks of SpectrumSlots; the analysis thread
// "app.korvel.media-spectrum.analysis" analyses each full block, runs the dynamics and hands
// the frame on, at most about thirty times a second. Blocks don't overlap: every 2048
// consecutive samples that find a block are analysed once.

#include "Modules/Media/MediaSpectrumDynamics.h"
#include "Modules/Media/SpectrumAnalysis.h"
#include "Modules/Media/SpectrumSlots.h"
#include "Platform/AudioCapture/SystemAudioTap.h"
#include "Platform/HostClock/HostClock.h"

#include <functional>
#include <thread>

namespace korvel {

class SpectrumPipeline final : public SystemAudioTapReceiver {
public:
    using FrameCallback = std::function<void(const MediaSpectrumFrame&)>;

    static constexpr HostTime kPublishInterval = 33'333'333; // ns

    // Starts the analysis thread. Throws MediaSpectrumCaptureFailure (unsupportedFormat)
    // unless `format` is 32-bit float with at least two channels at a positive rate, and
    // when the FFT can't be planned. `onFrame` runs on the analysis thread.
    SpectrumPipeline(const SystemAudioFormat& format, FrameCallback onFrame,
                     const HostClock& clock = SystemHostClock::shared());
    // Finishes first.
    ~SpectrumPipeline() override;

    static bool accepts(const SystemAudioFormat& format);

    // On the tap's audio thread; never blocks or allocates.
    void consume(std::span<const SystemAudioBuffer> buffers) noexcept override;

    // Analyses whatever blocks are already full, then ends the analysis thread. Call once
    // the deliveries have stopped; later calls do nothing.
    void finish();

private:
    void analyzeBlocks();

    SystemAudioFormat m_format;
    FrameCallback m_onFrame;
    const HostClock& m_clock;
    SpectrumSlots m_slots;
    // Analysis thread only.
    SpectrumAnalysis m_analysis;
    MediaSpectrumDynamics m_dynamics;
    float m_blockDuration;
    HostTime m_lastPublishTime = 0;
    bool m_hasPublished = false;

    std::thread m_analysisThread;
};

} // namespace korvel
