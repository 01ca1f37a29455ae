#pragma once
// Playback on the default output: one stream of interleaved 32-bit float frames that pulls
// its samples from a source while it is active.

#include <QString>

#include <cstddef>
#include <exception>
#include <memory>
#include <string>

namespace korvel {

// Fills an output stream's buffers, on the output's own thread.
class AudioPlaybackSource {
public:
    virtual ~AudioPlaybackSource() = default;
    // Writes `frames` interleaved frames into `samples`.
    virtual void render(float* samples, std::size_t frames) noexcept = 0;
};

// An open stream. Destroying it closes the stream; no render runs after that.
class AudioPlaybackStream {
public:
    virtual ~AudioPlaybackStream() = default;
    // Starts or stops pulling from the source; a new stream is inactive. Returns at once.
    virtual void setActive(bool active) = 0;
};

class AudioPlaybackOutput {
public:
    virtual ~AudioPlaybackOutput() = default;
    // The rate the default output plays at. Throws AudioPlaybackFailure.
    virtual double outputRate() = 0;
    // Opens an inactive stream at `rate` with `channels`, pulling from `source`, which must
    // outlive it. Throws AudioPlaybackFailure.
    virtual std::unique_ptr<AudioPlaybackStream> open(double rate, int channels, AudioPlaybackSource& source) = 0;
};

// What the output throws: the server's description of the failure.
class AudioPlaybackFailure : public std::exception {
public:
    explicit AudioPlaybackFailure(QString message);
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

} // namespace korvel
