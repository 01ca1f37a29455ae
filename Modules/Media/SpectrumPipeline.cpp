/*
 * Turns delivered audio buffers into spectrum frames on a thread of its own. consume() just fills
 * the slots; analyzeBlocks() takes each full block, analyses it, advances the dynamics, gives the
 * block back and perhaps publishes a frame. The constructor checks the format and plans the FFT
 * before it starts that thread, and finish() closes the slots and joins it.
 */
#include "Modules/Media/SpectrumPipeline.h"

#include "Modules/Media/MediaSpectrumCaptureError.h"

#include <cmath>
#include <stdexcept>

#include <pthread.h>

namespace korvel {

namespace {

constexpr char kAnalysisThreadName[] = "app.korvel.media-spectrum.analysis";

const SystemAudioFormat& checked(const SystemAudioFormat& format)
{
    if (!SpectrumPipeline::accepts(format))
        throw MediaSpectrumCaptureFailure(MediaSpectrumCaptureError::unsupportedFormat);
    return format;
}

SpectrumAnalysis plannedAnalysis(double sampleRate)
try {
    return SpectrumAnalysis(sampleRate);
} catch (const std::runtime_error&) {
    throw MediaSpectrumCaptureFailure(MediaSpectrumCaptureError::unsupportedFormat);
}

} // namespace

bool SpectrumPipeline::accepts(const SystemAudioFormat& format)
{
    return format.isFloat && format.bitsPerChannel == 32 && format.channels >= 2 && format.sampleRate > 0
        && std::isfinite(format.sampleRate);
}

SpectrumPipeline::SpectrumPipeline(const SystemAudioFormat& format, FrameCallback onFrame, const HostClock& clock)
    : m_format(checked(format)), m_onFrame(std::move(onFrame)), m_clock(clock),
      m_analysis(plannedAnalysis(format.sampleRate)),
      m_blockDuration(float(SpectrumAnalysis::kBlockSize) / float(format.sampleRate))
{
    // Started last, in the constructor's body, because analyzeBlocks() uses the slots, the
    // analysis and the dynamics at once.
    m_analysisThread = std::thread([this] { analyzeBlocks(); });
    // Linux thread names hold 15 characters; keep the distinctive tail.
    const std::string_view name(kAnalysisThreadName);
    pthread_setname_np(m_analysisThread.native_handle(), std::string(name.substr(name.size() - 15)).c_str());
}

SpectrumPipeline::~SpectrumPipeline()
{
    finish();
}

void SpectrumPipeline::consume(std::span<const SystemAudioBuffer> buffers) noexcept
{
    m_slots.consume(buffers, m_format.isInterleaved);
}

void SpectrumPipeline::finish()
{
    // Closing comes first: without it the analysis thread would sleep in waitForFull() and the
    // join would never return.
    m_slots.close();
    if (m_analysisThread.joinable())
        m_analysisThread.join();
}

void SpectrumPipeline::analyzeBlocks()
{
    while (m_slots.waitForFull()) {
        while (const std::optional<int> slot = m_slots.takeFull()) {
            const SpectrumBandMagnitudes& magnitudes = m_analysis.analyze(m_slots.samples(*slot));
            const MediaSpectrumFrame frame = m_dynamics.update(magnitudes, m_blockDuration);
            // The frame is already computed, so the block goes back before the callback runs and a
            // slow callback doesn't hold it.
            m_slots.release(*slot);
            // The first frame always goes out; then at most one per interval, while the
            // dynamics advance with every block.
            const HostTime now = m_clock.now();
            // At 96 kHz a block lasts 21.3 ms, so a steady stream publishes every second block,
            // 42.7 ms apart.
            if (!m_hasPublished || now - m_lastPublishTime > kPublishInterval) {
                m_hasPublished = true;
                m_lastPublishTime = now;
                if (m_onFrame)
                    m_onFrame(frame);
            }
        }
    }
}

} // namespace korvel
