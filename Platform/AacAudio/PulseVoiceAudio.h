#pragma once
// VoiceAudio on the sound server: recording from the default input through a record
// stream into an AAC file, playing by decoding into a playback stream. Encoding and
// decoding run on worker threads. A player's stream is started, halted and closed, and its
// file moved to a new position, on a worker, in order, so the player's controls never wait
// for the sound server's loop or the disk. Making a player waits for both. A record stream
// that breaks, as when the sound server restarts, is reopened until it runs again, and the
// clip's audio carries on after what was written.

#include "Platform/AacAudio/VoiceAudio.h"

#include "Core/SerialWorker.h"

namespace korvel {

class AudioCaptureSystem;
class AudioPlaybackOutput;

class PulseVoiceAudio final : public VoiceAudio {
public:
    // Both must outlive this and every recorder and player it makes; the players must go
    // before this.
    PulseVoiceAudio(AudioCaptureSystem& capture, AudioPlaybackOutput& output);
    ~PulseVoiceAudio() override;

    void requestMicrophone(std::function<void(MicrophoneAnswer)> answer) override;
    std::unique_ptr<AudioRecorder> makeRecorder(const QString& path,
                                                std::function<void(AudioRecorderEvent)> events) override;
    std::unique_ptr<AudioPlayer> makePlayer(const QString& path, std::function<void()> finished) override;
    double fileDuration(const QString& path) override;
    std::unique_ptr<AudioSamples> openSamples(const QString& path) override;

private:
    AudioCaptureSystem& m_capture;
    AudioPlaybackOutput& m_output;
    SerialWorker m_worker{QStringLiteral("app.korvel.microphone-check")};
    SerialWorker m_playbackWorker{QStringLiteral("app.korvel.voice-playback")};
};

} // namespace korvel
