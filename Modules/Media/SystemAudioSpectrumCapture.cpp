/*
 * Runs a system-audio tap and its analysis pipeline, with start and stop queued on one worker so
 * that they can't overlap. A start creates the tap, builds the pipeline for the tap's format and
 * then lets the deliveries begin. Frames come back through deliver() on the pipeline's thread,
 * which is why the callback has a mutex.
 */
#include "Modules/Media/SystemAudioSpectrumCapture.h"

#include "Modules/Media/MediaSpectrumCaptureError.h"
#include "Modules/Media/SpectrumPipeline.h"

namespace korvel {

SystemAudioSpectrumCapture::SystemAudioSpectrumCapture(SystemAudioTapProvider& taps) : m_taps(taps) {}

SystemAudioSpectrumCapture::~SystemAudioSpectrumCapture()
{
    m_control.waitUntilIdle();
    tearDown(); // the worker is idle: nothing else touches the fields now
}

void SystemAudioSpectrumCapture::setOnFrame(FrameCallback onFrame)
{
    std::lock_guard guard(m_onFrameMutex);
    m_onFrame = std::move(onFrame);
}

void SystemAudioSpectrumCapture::start(StartCompletion completion)
{
    m_control.post([this, completion = std::move(completion)] {
        std::exception_ptr error;
        try {
            startSynchronously();
        } catch (const SystemAudioTapFailure& failure) {
            error = std::make_exception_ptr(MediaSpectrumCaptureFailure(failure));
        } catch (...) {
            error = std::current_exception();
        }
        // Whatever a failed start left behind is freed before the completion hears of the error;
        // on success the completion gets a null pointer.
        if (error)
            tearDown();
        if (completion)
            completion(error);
    });
}

void SystemAudioSpectrumCapture::stop(std::function<void()> stopped)
{
    m_control.post([this, stopped = std::move(stopped)] {
        tearDown();
        if (stopped)
            stopped();
    });
}

void SystemAudioSpectrumCapture::startSynchronously()
{
    m_tap = m_taps.createTap(QString::fromLatin1(kStreamName));
    const SystemAudioFormat format = m_tap->format();
    m_pipeline = std::make_unique<SpectrumPipeline>(format, [this](const MediaSpectrumFrame& frame) { deliver(frame); });
    m_tapStarted = true; // a start that fails half-way is stopped as well
    m_tap->start(*m_pipeline);
}

void SystemAudioSpectrumCapture::deliver(const MediaSpectrumFrame& frame)
{
    // The lock is held during the callback, so once setOnFrame() returns the old callback is no
    // longer running. The callback must not call setOnFrame() itself, as the mutex isn't
    // recursive.
    std::lock_guard guard(m_onFrameMutex);
    if (m_onFrame)
        m_onFrame(frame);
}

// Stops the tap's deliveries, lets the pipeline analyse what it holds, then frees the tap
// (its stream).
void SystemAudioSpectrumCapture::tearDown() noexcept
{
    if (m_tap && m_tapStarted)
        m_tap->stop();
    m_tapStarted = false;
    if (m_pipeline)
        m_pipeline->finish();
    m_pipeline.reset();
    m_tap.reset();
}

} // namespace korvel
