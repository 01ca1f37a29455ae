#pragma once
// Recognising a whole recording: its audio goes into a module on one thread while its results
// are read on another, and a cancellation ends the module at once.

#include "Core/Cancellation.h"
#include "Platform/Speech/SpeechModule.h"

#include <functional>
#include <memory>
#include <vector>

namespace korvel {

class AudioResampler;

// Mono float audio at any rate into a module: resampled to the module's rate and made 16-bit.
class SpeechAudioFeed {
public:
    // Blocks of up to `blockFrames` samples at `inputRate`; throws KorvelError when that rate
    // cannot be resampled.
    SpeechAudioFeed(SpeechModule& module, double inputRate, int blockFrames);
    ~SpeechAudioFeed();
    SpeechAudioFeed(const SpeechAudioFeed&) = delete;
    SpeechAudioFeed& operator=(const SpeechAudioFeed&) = delete;

    // Gives `count` samples (at most a block) to the module; throws KorvelError when
    // resampling fails.
    void analyze(const float* samples, int count);

private:
    SpeechModule& m_module;
    std::unique_ptr<AudioResampler> m_resampler;
    std::vector<float> m_converted;
    std::vector<std::int16_t> m_samples;
};

// Runs `feed` on a thread of its own, which gives the audio to `module` and says whether any
// went in, and hands the module's results to `collect` on another, until both are done. The
// module is finished with what was fed, or ended at once when nothing was or the feed threw;
// `token` is looked at every 20 ms, and a cancellation ends the module at once. Throws
// Cancelled when the token was cancelled by the end, else what the feed threw, else what
// the results or `collect` threw.
void recogniseFeed(SpeechModule& module, const std::function<bool()>& feed,
                   const std::function<void(const SpeechResult&)>& collect, const CancellationToken& token);

} // namespace korvel
