#pragma once
// AudioPlaybackOutput on PulseAudio: a playback stream on the default sink whose write
// callback asks the source for exactly what the server wants next. Inactive streams are
// corked.

#include "Platform/AudioPlayback/AudioPlaybackOutput.h"

#include <memory>
#include <mutex>

namespace korvel {

class PulseContext;

class PulseAudioPlaybackOutput final : public AudioPlaybackOutput {
public:
    // `server` names a PulseAudio server ("unix:/path"); empty means the default one.
    explicit PulseAudioPlaybackOutput(QString server = {});
    ~PulseAudioPlaybackOutput() override;

    double outputRate() override;
    std::unique_ptr<AudioPlaybackStream> open(double rate, int channels, AudioPlaybackSource& source) override;

    // How far ahead of playback the server keeps the stream filled.
    static constexpr int kTargetLatencyMilliseconds = 50;

private:
    std::shared_ptr<PulseContext> connection();

    QString m_server;
    std::mutex m_mutex;
    std::shared_ptr<PulseContext> m_context;
};

} // namespace korvel
