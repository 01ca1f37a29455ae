#pragma once
// Real m4a files for the recorder's tests, written with the recorder's own encoder.

#include "Platform/AacAudio/AacFileWriter.h"

#include <cmath>
#include <vector>

namespace korvel::test {

// `samples` at the encoder's rate; a quiet tone of `seconds` when empty.
inline void writeRecorderAudio(const QString& path, double seconds, std::vector<float> samples = {})
{
    if (samples.empty()) {
        samples.resize(std::size_t(seconds * AacFileWriter::kSampleRate));
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.1f * float(std::sin(double(i) * 2 * M_PI * 440 / AacFileWriter::kSampleRate));
    }
    AacFileWriter writer(path);
    writer.write(samples.data(), samples.size());
    writer.finish();
}

} // namespace korvel::test
