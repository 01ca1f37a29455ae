#pragma once
// SystemAudioTap on PulseAudio (and PipeWire's PulseAudio server): a record stream on the
// monitor of the default sink, 32-bit float stereo at 48 kHz in fragments of about 2,048
// frames (one spectrum block each, so the loop wakes once per frame drawn), on a connection
// and loop of its own. Monitors neither record nor mute the output.

#include "Platform/AudioCapture/SystemAudioTap.h"

namespace korvel {

class PulseSystemAudioTapProvider final : public SystemAudioTapProvider {
public:
    // `server` names a PulseAudio server ("unix:/path"); empty means the default one.
    explicit PulseSystemAudioTapProvider(QString server = {});
    std::unique_ptr<SystemAudioTap> createTap(const QString& name, const QString& threadName) override;

    static constexpr double kSampleRate = 48000;
    static constexpr int kChannels = 2;
    static constexpr int kFragmentFrames = 2048;

private:
    QString m_server;
};

} // namespace korvel
