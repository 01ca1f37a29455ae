#pragma once
// The voice recorder's playback: one player at a time, its clock ticking every 100 ms while it
// plays. Used on the main thread. A player is opened on a worker (the file's check, its reader
// and its output stream); the answer hops back and is dropped once a newer open or a stop has
// come, as a player's finish is when it comes from one this no longer holds.

#include "Modules/Recorder/RecorderRecording.h"

#include "Core/Revision.h"
#include "Core/SerialWorker.h"

#include <QObject>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvel {

class AudioPlayer;
class VoiceAudio;

class VoiceRecorderPlayback final : public QObject {
    Q_OBJECT
public:
    // What a clip does once it is open: at once for the held one.
    struct Request {
        std::optional<double> at; // where it starts, clamped to the clip
        bool play = false;
        bool restartAtEnd = false; // a play from the clip's end starts over
    };
    // Why a request was not carried out: the clip's file is gone, the file cannot be opened
    // (with the reason; none for an unknown failure), or the open player cannot play.
    enum class OpenFailure { missing, failed, unplayable };
    using Failed = std::function<void(OpenFailure, const QString& message)>;

    explicit VoiceRecorderPlayback(std::shared_ptr<VoiceAudio> audio, QObject* parent = nullptr);
    ~VoiceRecorderPlayback() override;

    // The clip held or being opened.
    std::optional<QUuid> recordingID() const { return m_recordingID; }
    bool isPlaying() const { return m_isPlaying; }
    // The player's time; while a clip opens, where it is to start.
    double time() const;
    // No open or file check is waiting or running.
    bool isIdle() const { return m_opens.empty() && m_checksInFlight == 0; }
    // A player holds this recording.
    bool holds(const QUuid& id) const { return m_recordingID == id && m_player; }
    // The request of `id` while it is being opened, which later calls may change; null
    // when it is not opening.
    Request* opening(const QUuid& id);

    // Stops what plays and opens a player of `recording` on the worker, then carries out its
    // request as carryOut() does; when the clip cannot be opened `failed` runs, with the
    // playback stopped. A newer load or a stop drops the answer.
    void load(const RecorderRecording& recording, Request request, Failed failed);
    // Carries `request` out on the held player; `failed` runs when it cannot play.
    void carryOut(const Request& request, const Failed& failed);
    // Checks on the worker that the held clip's file is still there; `missing` runs when it
    // is gone and nothing newer was asked for meanwhile.
    void checkFile(const RecorderRecording& recording, std::function<void()> missing);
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
    struct Opened;
    void opened(Opened& open, const Failed& failed);
    void finished(quint64 generation);

    std::shared_ptr<VoiceAudio> m_audio;
    std::unique_ptr<AudioPlayer> m_player;
    quint64 m_generation = 0;
    std::optional<QUuid> m_recordingID;
    std::optional<Request> m_opening; // the request of the clip being opened
    bool m_isPlaying = false;
    double m_time = 0;
    QTimer m_timer;
    LatestRequest m_requests; // opens and file checks; a stop supersedes them
    std::vector<std::shared_ptr<Opened>> m_opens; // opens whose answer has not come
    int m_checksInFlight = 0;
    // Last, so that it stops before what its jobs use goes.
    SerialWorker m_worker{QStringLiteral("app.korvel.voice-open")};
};

} // namespace korvel
