#pragma once
// Plays the library's meetings, one at a time: prepares a meeting's tracks, positions the
// playhead, plays, and publishes the playhead on a tick. A seek that a newer seek or a stop
// superseded changes nothing. Nothing plays while a recording starts or runs: a start stops
// playback. Main thread only.

#include "Core/Clock.h"
#include "Meetings/Playback/MeetingPlayback.h"
#include "Meetings/Store/MeetingPlaybackControl.h"
#include "Meetings/Store/MeetingPlaybackLibrary.h"
#include "Meetings/Store/MeetingRecordingControl.h"
#include "Meetings/Store/MeetingStoreTask.h"

#include <functional>
#include <memory>
#include <optional>

namespace korvel {

class AudioPlaybackOutput;

struct MeetingPlayerParts {
    std::shared_ptr<AudioPlaybackOutput> output; // none: nothing can be played
    const Clock& clock;
    Scheduler& scheduler;
    MeetingPlaybackLibrary& library;
    const MeetingRecordingControl& recording;
};

class MeetingPlayer final : public MeetingPlaybackControl {
    Q_OBJECT
public:
    static constexpr double kTick = 0.1; // seconds between playhead updates

    explicit MeetingPlayer(MeetingPlayerParts parts, QObject* parent = nullptr);
    ~MeetingPlayer() override;

    std::optional<QUuid> playingMeetingID() const override { return m_playingMeetingID; }
    bool isPlaying() const override { return m_isPlaying; }
    void seek(const MeetingRecord& meeting, double time, bool play) override;
    void play(const MeetingRecord& meeting) override;
    void stopPlayback() override;

private:
    using TaskHandle = MeetingStoreTaskHandle;

    void setPlayingMeetingID(const std::optional<QUuid>& id);
    void setIsPlaying(bool value);
    // Publishes the playhead and the segment under it; no meeting: no segment.
    void setPlaybackTime(double time, const MeetingRecord* meeting);
    void runPlayback(const TaskHandle& task, std::shared_ptr<const MeetingRecord> meeting, double time, bool prepare,
                     bool playAfter);
    void positionPlayback(const TaskHandle& task, std::shared_ptr<const MeetingRecord> meeting, double time,
                          bool playAfter);
    void playbackTick(const TaskHandle& task, std::shared_ptr<const MeetingRecord> meeting);
    bool taskIsCurrent(const TaskHandle& task, const QUuid& id) const;
    // The meeting is not being deleted and no recording is under way or may start.
    bool mayPlay(const QUuid& id) const;

    Scheduler& m_scheduler;
    MeetingPlaybackLibrary& m_library;
    const MeetingRecordingControl& m_recording;

    std::optional<QUuid> m_playingMeetingID;
    bool m_isPlaying = false;
    std::optional<QUuid> m_preparedMeetingID;
    TaskHandle m_task;

    // The output and the host clock outlive the player.
    std::shared_ptr<AudioPlaybackOutput> m_output;
    std::unique_ptr<HostClock> m_hostClock;
    std::unique_ptr<MeetingPlayback> m_playback;
};

} // namespace korvel
