#pragma once
// Listening to the mix of everything this computer plays, without recording or muting it:
// a tap hands every buffer of that mix to a receiver on the backend's audio thread.

#include "Platform/AudioCapture/AudioSystemFailure.h"

#include <QString>

#include <cstddef>
#include <exception>
#include <memory>
#include <span>
#include <string>

namespace korvel {

// What a tap delivers: linear PCM at a rate, interleaved in one buffer or one channel per buffer.
struct SystemAudioFormat {
    double sampleRate = 0;
    int channels = 0;
    int bitsPerChannel = 0;
    bool isFloat = false;
    bool isInterleaved = true;
    friend bool operator==(const SystemAudioFormat&, const SystemAudioFormat&) = default;
};

// One buffer of a delivery: `channels` interleaved channels (1 for a planar buffer).
struct SystemAudioBuffer {
    const void* data = nullptr;
    std::size_t byteSize = 0;
    int channels = 0;
};

// Takes the buffers of a running tap on the tap's audio thread; never blocks or allocates.
class SystemAudioTapReceiver {
public:
    virtual ~SystemAudioTapReceiver() = default;
    virtual void consume(std::span<const SystemAudioBuffer> buffers) noexcept = 0;
};

// A failing step of setting up a tap, with the sound server's status code.
class SystemAudioTapFailure : public std::exception {
public:
    enum class Step {
        createTap,      // reaching the sound server
        readFormat,     // reading what the mix delivers
        createDevice,   // creating the record stream
        createCallback, // attaching the receiver
        start,          // starting the record stream
    };

    SystemAudioTapFailure(Step step, int status, AudioSystemFailure::Kind kind, QString detail = {});
    Step step() const { return m_step; }
    int status() const { return m_status; }
    // Whether the server refused access, did not answer, or failed otherwise.
    AudioSystemFailure::Kind kind() const { return m_kind; }
    // The server's description, for logs.
    const QString& detail() const { return m_detail; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    Step m_step;
    int m_status;
    AudioSystemFailure::Kind m_kind;
    QString m_detail;
    std::string m_what;
};

// One tap on the mix; made by a SystemAudioTapProvider, used for one start.
class SystemAudioTap {
public:
    // Frees whatever the tap holds; stop() must have run if start() succeeded.
    virtual ~SystemAudioTap() = default;
    // The format start() delivers in. Throws SystemAudioTapFailure (readFormat).
    virtual SystemAudioFormat format() = 0;
    // Starts delivering to `receiver`, which must outlive stop(). Throws SystemAudioTapFailure.
    virtual void start(SystemAudioTapReceiver& receiver) = 0;
    // Ends the deliveries: no receiver call runs once it returns. Safe to call twice.
    virtual void stop() noexcept = 0;
};

class SystemAudioTapProvider {
public:
    virtual ~SystemAudioTapProvider() = default;
    // A new tap whose stream carries `name`, delivering on the backend's audio thread.
    // Throws SystemAudioTapFailure (createTap) when the sound server can't be reached.
    virtual std::unique_ptr<SystemAudioTap> createTap(const QString& name) = 0;
};

} // namespace korvel
