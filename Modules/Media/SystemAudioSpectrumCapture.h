#pragma once
// The spectrum of everything this computer plays: a system-audio tap feeding a
// SpectrumPipeline. Start and teardown run on the serial worker
// "app.korvel.media-spectrum.control"; the tap delivers on the backend's audio thread (the
// shared PulseAudio loop's), and frames come from the pipeline's analysis thread.

#include "Core/SerialWorker.h"
#include "Modules/Media/MediaSpectrumCapture.h"
#include "Platform/AudioCapture/SystemAudioTap.h"

#include <memory>
#include <mutex>

namespace korvel {

class SpectrumPipeline;

class SystemAudioSpectrumCapture final : public MediaSpectrumCapture {
public:
    static constexpr char kStreamName[] = "Korvel Media Spectrum";

    // `taps` must outlive the capture.
    explicit SystemAudioSpectrumCapture(SystemAudioTapProvider& taps);
    // Lets a start or stop under way finish, then tears down whatever still runs.
    ~SystemAudioSpectrumCapture() override;

    void setOnFrame(FrameCallback onFrame) override;
    void start(StartCompletion completion) override;
    void stop(std::function<void()> stopped = {}) override;

private:
    void startSynchronously();
    void tearDown() noexcept;
    void deliver(const MediaSpectrumFrame& frame);

    SystemAudioTapProvider& m_taps;
    std::mutex m_onFrameMutex;
    FrameCallback m_onFrame; // guarded by m_onFrameMutex
    // Control thread only.
    std::unique_ptr<SystemAudioTap> m_tap;
    bool m_tapStarted = false;
    std::unique_ptr<SpectrumPipeline> m_pipeline;
    // Last, so it goes first: its thread stops before the fields it uses.
    SerialWorker m_control{QStringLiteral("app.korvel.media-spectrum.control")};
};

} // namespace korvel
