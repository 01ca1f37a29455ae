#pragma once
// Recording from the sound server: the default input device and the mix of everything the
// default output plays (its monitor). Samples arrive as interleaved 32-bit floats. Every
// call may block briefly on the server; failures throw AudioSystemFailure.

#include "Platform/AudioCapture/AudioSystemFailure.h"
#include "Platform/HostClock/HostClock.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace korvel {

// Interleaved 32-bit float samples at a rate, with a number of channels.
struct AudioCaptureFormat {
    double sampleRate = 0;
    int channels = 0;
    friend bool operator==(const AudioCaptureFormat&, const AudioCaptureFormat&) = default;
};

// Takes a record stream's samples on the stream's audio thread. Implementations neither
// block nor allocate.
class AudioCaptureReceiver {
public:
    virtual ~AudioCaptureReceiver() = default;
    // `frames` interleaved frames whose first one was captured at host time `captured`, however
    // late they are delivered.
    virtual void receive(const float* samples, std::uint32_t frames, HostTime captured) noexcept = 0;
    // The stream lost or skipped audio before whatever it delivers next, which is stamped
    // with the time it was captured, after the gap.
    virtual void discontinuity() noexcept = 0;
};

// Something that happened to a running record stream (delivered on any thread).
enum class AudioStreamEvent {
    moved,     // the server moved the stream to another device
    suspended, // the device stopped delivering for now
    failed,    // the stream or the connection broke
};

// Something that changed on the server (delivered on any thread).
enum class AudioDeviceEvent {
    defaultInputChanged,
    defaultOutputChanged,
};

// A running record stream. Destroying it disconnects; no receiver call runs after that.
class AudioCaptureStream {
public:
    virtual ~AudioCaptureStream() = default;
    virtual AudioCaptureFormat format() const = 0;
};

// Ends a watch when it goes.
class AudioDeviceWatch {
public:
    virtual ~AudioDeviceWatch() = default;
};

class AudioCaptureSystem {
public:
    virtual ~AudioCaptureSystem() = default;
    // The default input device's name; Kind::missing when there is none.
    virtual QString defaultInput() = 0;
    // The name of the device that carries what the default output plays; Kind::missing when
    // there is no output.
    virtual QString outputMonitor() = 0;
    // The rate and channels a device delivers natively.
    virtual AudioCaptureFormat deviceFormat(const QString& device) = 0;
    // Fragments of this length keep a stream's delay short; longer ones wake the process less.
    static constexpr std::chrono::milliseconds kDefaultFragment{20};
    // Starts recording `device` in `format` into `receiver`, which must outlive the stream;
    // returns once the stream runs. The receiver gets the audio about a `fragment` at a time.
    // `events` may run on any thread until the stream goes.
    virtual std::unique_ptr<AudioCaptureStream> record(const QString& device, const AudioCaptureFormat& format,
                                                       AudioCaptureReceiver& receiver,
                                                       std::function<void(AudioStreamEvent)> events,
                                                       std::chrono::milliseconds fragment = kDefaultFragment) = 0;
    // Calls `events` (on any thread) whenever the default input or output may have changed,
    // until the watch goes.
    virtual std::unique_ptr<AudioDeviceWatch> watchDevices(std::function<void(AudioDeviceEvent)> events) = 0;
};

} // namespace korvel
