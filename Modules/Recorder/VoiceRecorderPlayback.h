#pragma once
// The voice recorder's playback: one player at a time, its clock ticking every 100 ms while it
// plays. Used on the main thread; a player's finish hops there and is dropped when it comes
// from one this no longer holds.

#include "Modules/Recorder/RecorderRecording.h"

#include <QObject>
#include <QTimer>
#include <QUuid>

#include <memory>
#include <optional>

namespace korvel {

class AudioPlayer;
class VoiceAudio;

class VoiceRecorderPlayback final : public QObject {
    Q_OBJECT
public:
    explicit VoiceRecorderPlayback(std::shared_ptr<VoiceAudio> audio, QObject* parent = nullptr);
    ~VoiceRecorderPlayback() override;

    std::optional<QUuid> recordingID() const { return m_recordingID; }
    bool isPlaying() const { return m_isPlaying; }
    double time() const { return m_time; }
    // A player holds this recording.
    bool holds(const QUuid& id) const { return m_recordingID == id && m_player; }

    // Stops what plays and opens a player of `recording`. Throws KorvelError.
    void load(const RecorderRecording& recording);
    // Plays from the current position; false, stopped, when the player cannot play.
    bool resume();
    void pause();
    // Moves the held player to `seconds` (clamped by the player) and takes its time.
    void moveTo(double seconds);
    double duration() const;
    void stop();
    // The clock's tick, run by its timer.
    void tick();

signals:
    void changed();

private:
    void finished(quint64 generation);

    std::shared_ptr<VoiceAudio> m_audio;
    std::unique_ptr<AudioPlayer> m_player;
    quint64 m_generation = 0;
    std::optional<QUuid> m_recordingID;
    bool m_isPlaying = false;
    double m_time = 0;
    QTimer m_timer;
};

} // namespace korvel
