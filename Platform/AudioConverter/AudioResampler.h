#pragma once
// Sample-rate conversion of mono 32-bit float audio, with state kept from one call to the
// next so that consecutive blocks join without a seam. Backed by libswresample.

#include <memory>

namespace korvel {

class AudioResampler {
public:
    // Throws KorvelError when the rates are not positive or the backend cannot be set up.
    AudioResampler(double inputRate, double outputRate);
    ~AudioResampler();
    AudioResampler(const AudioResampler&) = delete;
    AudioResampler& operator=(const AudioResampler&) = delete;

    double inputRate() const { return m_inputRate; }
    double outputRate() const { return m_outputRate; }

    // Converts `inputCount` samples into at most `outputCapacity` samples. Returns the
    // number written, or a negative backend status. Samples the filter still holds come
    // out with later calls.
    int convert(const float* input, int inputCount, float* output, int outputCapacity);

private:
    struct Backend;
    std::unique_ptr<Backend> m_backend;
    double m_inputRate;
    double m_outputRate;
};

} // namespace korvel
