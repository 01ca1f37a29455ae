/*
 * Changes the sample rate of mono 32-bit float audio with libswresample. The constructor sets up
 * one context, which keeps filter history between convert() calls, so blocks of one stream must
 * arrive in order.
 */
#include "Platform/AudioConverter/AudioResampler.h"

#include "Core/KorvelError.h"

#include <cmath>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace korvel {

struct AudioResampler::Backend {
    SwrContext* context = nullptr;
    // Runs even when the constructor throws, as m_backend is complete by then; swr_free() accepts
    // a null context.
    ~Backend() { swr_free(&context); }
};

AudioResampler::AudioResampler(double inputRate, double outputRate)
    : m_backend(std::make_unique<Backend>()), m_inputRate(inputRate), m_outputRate(outputRate)
{
    if (!(inputRate > 0) || !(outputRate > 0) || !std::isfinite(inputRate) || !std::isfinite(outputRate))
        throw KorvelError(QStringLiteral("The sample rates of a resampler must be positive."));
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    // Rates are rounded to whole hertz: 44100.4 becomes 44100.
    int status = swr_alloc_set_opts2(&m_backend->context, &mono, AV_SAMPLE_FMT_FLT, int(std::lround(outputRate)),
                                     &mono, AV_SAMPLE_FMT_FLT, int(std::lround(inputRate)), 0, nullptr);
    if (status >= 0)
        status = swr_init(m_backend->context);
    if (status < 0)
        throw KorvelError(audioStepFailure(QStringLiteral("Create resampler"), status));
}

AudioResampler::~AudioResampler() = default;

// Returns the samples written, or a negative FFmpeg error; input that exceeds the output's room
// stays buffered in the context.
int AudioResampler::convert(const float* input, int inputCount, float* output, int outputCapacity)
{
    const auto* in = reinterpret_cast<const uint8_t*>(input);
    auto* out = reinterpret_cast<uint8_t*>(output);
    return swr_convert(m_backend->context, &out, outputCapacity, &in, inputCount);
}

} // namespace korvel
