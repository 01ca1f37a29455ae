#pragma once
// Plays a recorded meeting: all its tracks at once through one output stream, each
// shifted by its offset so both voices line up as they did in the call. The tracks are
// opened on a worker; a newer prepare() or a stop() makes an older preparation fail with
// Cancelled. Starting, halting and closing the output stream wait for the output's own
// thread, so they are handed to that worker in order and every call returns at once.
// `time` comes from the host clock, never from the stream, so it never runs backwards and
// never passes `duration`. Used on the main thread.

#include "Core/Cancellation.h"
#include "Core/Outcome.h"
#include "Core/SerialWorker.h"
#include "Platform/HostClock/HostClock.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvel {

class AudioPlaybackOutput;
class MeetingPlaybackMixer;
class WorkerPlaybackStream;

// "Some meeting audio is unavailable. Playing the tracks that could be opened."
QString meetingPlaybackUnavailableTracksWarning();

class MeetingPlayback {
public:
    struct Track {
        QString path;
        double offset = 0; // meeting time of the file's first frame
    };

    // Silence before a run starts, so every track starts on time.
    static constexpr double kLeadIn = 0.05;

    // `output` and `clock` must outlive the playback.
    explicit MeetingPlayback(AudioPlaybackOutput& output, const HostClock& clock = SystemHostClock::shared());
    ~MeetingPlayback();
    MeetingPlayback(const MeetingPlayback&) = delete;
    MeetingPlayback& operator=(const MeetingPlayback&) = delete;

    // Replaces whatever was prepared. Tracks that cannot be used are skipped (and warned
    // about); with none left, or a duration that is negative or not finite, it fails. The
    // completion runs on `context`'s thread unless `context` is gone.
    void prepare(std::vector<Track> tracks, double duration, QObject* context,
                 std::function<void(Outcome<void>)> completion);
    // Plays from a meeting time clamped to [0, duration] (not finite: 0); nothing prepared: nothing.
    void play(double from);
    // Freezes the time and silences the output.
    void pause();
    // Pauses and moves to a meeting time, clamped as in play().
    void seek(double to);
    // Drops everything, a preparation in flight included.
    void stop();

    double time() const;
    // Tracks are ready to play: a preparation succeeded and nothing stopped it since.
    bool isPrepared() const { return m_mixer != nullptr; }
    double duration() const { return m_duration; }
    bool isPlaying() const { return m_startedAt.has_value(); }
    const std::optional<QString>& warningMessage() const { return m_warningMessage; }

private:
    struct Preparation;
    double clamped(double time) const;

    AudioPlaybackOutput& m_output;
    const HostClock& m_clock;
    std::shared_ptr<MeetingPlaybackMixer> m_mixer;
    std::unique_ptr<WorkerPlaybackStream> m_stream; // started, halted and closed on m_worker
    std::optional<CancellationSource> m_preparation;
    std::uint64_t m_generation = 0;
    std::optional<HostTime> m_startedAt;
    double m_position = 0;
    double m_duration = 0;
    std::optional<QString> m_warningMessage;
    std::unique_ptr<QObject> m_context;
    SerialWorker m_worker{QStringLiteral("app.korvel.meeting-playback")};
};

} // namespace korvel
