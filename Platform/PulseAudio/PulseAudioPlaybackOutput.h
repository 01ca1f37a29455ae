#pragma once
// AudioPlaybackOutput on PulseAudio: a playback stream on the default sink whose write
// callback asks the source for exactly what the server wants next. Inactive streams are
// corked.

#include "Platform/AudioPlayback/AudioPlaybackOutput.h"

#include <memory>

namespace korvel {

class PulseConnection;
class PulseContext;

class PulseAudioPlaybackOutput final : public AudioPlaybackOutput {
public:
    // Plays on `connection`, made on first use and made again after it broke.
    explicit PulseAudioPlaybackOutput(std::shared_ptr<PulseConnection> connection);
    // On a connection of its own to `server` ("unix:/path"; empty for the default one).
    explicit PulseAudioPlaybackOutput(QString server = {});
    ~PulseAudioPlaybackOutput() override;

    double outputRate() override;
    std::unique_ptr<AudioPlaybackStream> open(double rate, int channels, AudioPlaybackSource& source) override;

    // How far ahead of playback the server keeps the stream filled.
    static constexpr int kTargetLatencyMilliseconds = 50;

private:
    // The connection's context; throws AudioPlaybackFailure when no server answers.
    std::shared_ptr<PulseContext> context();

    std::shared_ptr<PulseConnection> m_connection;
};

} // namespace korvel
