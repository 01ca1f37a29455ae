#pragma once
// AudioCaptureSystem on PulseAudio: the default source, the monitor of the default sink,
// and record streams of 32-bit floats whose read callback hands each fragment on in place,
// stamped from the stream's own count of frames (PulseRecordClock), so that audio the
// server held while Korvel stood still keeps the time it was captured.

#include "Platform/AudioCapture/AudioCaptureSystem.h"

#include <memory>

namespace korvel {

class PulseConnection;

class PulseAudioCaptureSystem final : public AudioCaptureSystem {
public:
    // Works on `connection`, made on first use and made again after it broke; device
    // watches move to the new connection. Streams and watches must go before the system.
    explicit PulseAudioCaptureSystem(std::shared_ptr<PulseConnection> connection);
    // On a connection of its own to `server` ("unix:/path"; empty for the default one).
    explicit PulseAudioCaptureSystem(QString server = {});
    ~PulseAudioCaptureSystem() override;

    QString defaultInput() override;
    QString outputMonitor() override;
    AudioCaptureFormat deviceFormat(const QString& device) override;
    std::unique_ptr<AudioCaptureStream> record(const QString& device, const AudioCaptureFormat& format,
                                               AudioCaptureReceiver& receiver,
                                               std::function<void(AudioStreamEvent)> events,
                                               std::chrono::milliseconds fragment = kDefaultFragment) override;
    std::unique_ptr<AudioDeviceWatch> watchDevices(std::function<void(AudioDeviceEvent)> events) override;

private:
    std::shared_ptr<PulseConnection> m_connection;
};

} // namespace korvel
