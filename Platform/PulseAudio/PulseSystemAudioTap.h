#pragma once
// SystemAudioTap on PulseAudio (and PipeWire's PulseAudio server): a record stream on the
// monitor of the default sink, 32-bit float stereo at 48 kHz in fragments of about 2,048
// frames (one spectrum block each, so the loop wakes once per frame drawn), on the shared
// PulseConnection, whose loop thread delivers. Monitors neither record nor mute the output.

#include "Platform/AudioCapture/SystemAudioTap.h"

#include <memory>

namespace korvel {

class PulseConnection;

class PulseSystemAudioTapProvider final : public SystemAudioTapProvider {
public:
    // Taps on `connection`, made on first use and made again after it broke.
    explicit PulseSystemAudioTapProvider(std::shared_ptr<PulseConnection> connection);
    // On a connection of its own to `server` ("unix:/path"; empty for the default one).
    explicit PulseSystemAudioTapProvider(QString server = {});
    ~PulseSystemAudioTapProvider() override;
    std::unique_ptr<SystemAudioTap> createTap(const QString& name) override;

    static constexpr double kSampleRate = 48000;
    static constexpr int kChannels = 2;
    static constexpr int kFragmentFrames = 2048;

private:
    std::shared_ptr<PulseConnection> m_connection;
};

} // namespace korvel
