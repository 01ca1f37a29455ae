#pragma once
// AudioCaptureSystem on PulseAudio: the default source, the monitor of the default sink,
// and record streams of 32-bit floats whose read callback hands each fragment on in place,
// stamped from the stream's own count of frames (PulseRecordClock), so that audio the
// server held while Korvel stood still keeps the time it was captured.

#include "Platform/AudioCapture/AudioCaptureSystem.h"

#include <memory>
#include <mutex>
#include <vector>

namespace korvel {

class PulseContext;

class PulseAudioCaptureSystem final : public AudioCaptureSystem {
public:
    // `server` names a PulseAudio server ("unix:/path"); empty means the default one. The
    // connection is made on first use and made again after it broke; device watches move
    // to the new connection. Streams and watches must go before the system.
    explicit PulseAudioCaptureSystem(QString server = {});
    ~PulseAudioCaptureSystem() override;

    QString defaultInput() override;
    QString outputMonitor() override;
    AudioCaptureFormat deviceFormat(const QString& device) override;
    std::unique_ptr<AudioCaptureStream> record(const QString& device, const AudioCaptureFormat& format,
                                               AudioCaptureReceiver& receiver,
                                               std::function<void(AudioStreamEvent)> events) override;
    std::unique_ptr<AudioDeviceWatch> watchDevices(std::function<void(AudioDeviceEvent)> events) override;

    // Record streams deliver fragments of this length.
    static constexpr int kFragmentMilliseconds = 20;

private:
    class DeviceWatch;
    std::shared_ptr<PulseContext> connection();

    QString m_server;
    std::mutex m_mutex;
    std::shared_ptr<PulseContext> m_context; // guarded by m_mutex
    std::vector<DeviceWatch*> m_watches;     // guarded by m_mutex
};

} // namespace korvel
