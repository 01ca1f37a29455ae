#pragma once
// What the voice recorder needs of the system: a recorder that writes the microphone into
// one audio file, a player for one file, and the microphone check. Events of a recorder or
// player arrive on any thread.

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>

namespace korvel {

// Levels of the latest input, in dBFS; -160 for silence.
struct AudioMeter {
    float average = -160;
    float peak = -160;
};

// What a running recorder reports on its own.
struct AudioRecorderEvent {
    enum class Kind {
        finished, // the recording ended by itself; `success` tells whether the file is complete
        encodingFailed, // writing stopped; what was written before stays in the file
    };
    Kind kind = Kind::finished;
    bool success = false;
    QString message; // the reason of an encoding failure
    bool diskFull = false; // the encoding failed because the disk had no room
};

class AudioRecorder {
public:
    virtual ~AudioRecorder() = default;
    // Starts or resumes recording. Throws KorvelError when the input cannot be opened.
    virtual void record() = 0;
    // Stops taking input; the file stays open.
    virtual void pause() = 0;
    // Stops and completes the file; after it returns no event arrives.
    virtual void stop() = 0;
    // Seconds of audio written so far.
    virtual double currentTime() const = 0;
    virtual AudioMeter meter() const = 0;
};

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    // Starts or continues at the current position; false when the output cannot play.
    virtual bool play() = 0;
    virtual void pause() = 0;
    virtual bool isPlaying() const = 0;
    virtual double currentTime() const = 0;
    // Moves to `seconds`, clamped to 0 ... duration(); currentTime() tells it at once.
    virtual void setCurrentTime(double seconds) = 0;
    virtual double duration() const = 0;
};

// A file's audio decoded as mono 32-bit float samples at the file's own rate.
class AudioSamples {
public:
    virtual ~AudioSamples() = default;
    virtual int sampleRate() const = 0;
    // Decodes up to `capacity` samples into `samples`; the number written, 0 at the end.
    virtual std::size_t read(float* samples, std::size_t capacity) = 0;
};

// What asking for the microphone found.
enum class MicrophoneAnswer {
    granted,
    refused,       // the sound server turned Korvel away
    noSoundServer, // no sound server answered
    noMicrophone,  // the server has no input to record from
    failed,        // the server failed otherwise
};

class VoiceAudio {
public:
    virtual ~VoiceAudio() = default;
    // Asks whether the microphone can be used; `answer` runs on any thread.
    virtual void requestMicrophone(std::function<void(MicrophoneAnswer)> answer) = 0;
    // A recorder writing AAC into a new file at `path`. Throws KorvelError.
    virtual std::unique_ptr<AudioRecorder> makeRecorder(const QString& path,
                                                        std::function<void(AudioRecorderEvent)> events) = 0;
    // A player of the file at `path`; `finished` runs when it reaches the end. Reads the file
    // and opens the output: call it on a worker. Throws KorvelError with the reason the file
    // cannot be played.
    virtual std::unique_ptr<AudioPlayer> makePlayer(const QString& path, std::function<void()> finished) = 0;
    // Seconds of audio in the file; 0 when it cannot be read.
    virtual double fileDuration(const QString& path) = 0;
    // The audio of the file at `path`, for a transcription. Reads the file: call it on a
    // worker. Throws KorvelError with the decoder's reason.
    virtual std::unique_ptr<AudioSamples> openSamples(const QString& path) = 0;
};

} // namespace korvel
