/*
 * Drives a MeetingPlayback through cancellable tasks. play() either pauses or turns into a seek();
 * seek() publishes the new state at once and queues runPlayback(), which prepares the tracks if
 * needed and leads to positionPlayback() and, when sound is wanted, to the repeating
 * playbackTick(). m_task is the newest task, and each of these steps asks taskIsCurrent() first,
 * so a late callback of an older task leaves the playhead alone.
 */
#include "Meetings/Store/MeetingPlayer.h"

#include "Core/Cancellation.h"
#include "Meetings/Store/MeetingStoreMessages.h"
#include "Platform/AudioPlayback/AudioPlaybackOutput.h"

#include <QMetaObject>

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

// Host time read from the store's own monotonic clock, so tests move both together.
class UptimeHostClock final : public HostClock {
public:
    explicit UptimeHostClock(const Clock& clock) : m_clock(clock) {}
    // A negative uptime counts as 0 and 1 is added, so the result is at least 1: 0 gives 1, 500
    // gives 501.
    HostTime now() const override { return HostTime(std::max<Duration::rep>(m_clock.uptime().count(), 0)) + 1; }

private:
    const Clock& m_clock;
};

// Where nothing can sound: every stream fails to open.
class NoPlaybackOutput final : public AudioPlaybackOutput {
public:
    double outputRate() override { throw failure(); }
    std::unique_ptr<AudioPlaybackStream> open(double, int, AudioPlaybackSource&) override { throw failure(); }

private:
    static AudioPlaybackFailure failure() { return AudioPlaybackFailure(meetingStoreText("No sound output is available.")); }
};

// The time clamped to 0 … duration; NaN gives 0.
double clampedTime(double time, double duration)
{
    if (std::isnan(time))
        return 0;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With a duration of 120, a time of 130 gives 120 and -5 gives 0.
    return std::clamp(time, 0.0, std::max(duration, 0.0));
}

} // namespace

// The output is tested before it is moved from, so m_output is never null. m_playback is built
// from the output and the host clock, so both must stay declared before it in the class: members
// are initialised in declaration order.
MeetingPlayer::MeetingPlayer(MeetingPlayerParts parts, QObject* parent)
    : MeetingPlaybackControl(parent),
      m_scheduler(parts.scheduler),
      m_library(parts.library),
      m_recording(parts.recording),
      m_output(parts.output ? std::move(parts.output) : std::make_shared<NoPlaybackOutput>()),
      m_hostClock(std::make_unique<UptimeHostClock>(parts.clock)),
      m_playback(std::make_unique<MeetingPlayback>(*m_output, *m_hostClock))
{
    connect(&m_recording, &MeetingRecordingControl::isStartingChanged, this, [this] {
        if (m_recording.isStarting())
            stopPlayback();
    });
}

// The tick's timer captures this without a QObject context, so its task is cancelled before the
// player goes away.
MeetingPlayer::~MeetingPlayer() { cancelMeetingStoreTask(m_task); }

void MeetingPlayer::setPlayingMeetingID(const std::optional<QUuid>& id)
{
    if (m_playingMeetingID == id)
        return;
    m_playingMeetingID = id;
    emit playingMeetingIDChanged();
}

void MeetingPlayer::setIsPlaying(bool value)
{
    if (m_isPlaying == value)
        return;
    m_isPlaying = value;
    emit isPlayingChanged();
}

void MeetingPlayer::setPlaybackTime(double time, const MeetingRecord* meeting)
{
    playbackClock().setTime(time);
    playbackFocus().setSegmentID(meeting ? MeetingPlaybackFocus::segmentAt(meeting->transcript, time) : std::nullopt);
}

// A task counts only while it is not cancelled, is still the newest and its meeting still owns the
// playhead.
bool MeetingPlayer::taskIsCurrent(const TaskHandle& task, const QUuid& id) const
{
    return !task->cancellation.isCancelled() && m_task == task && m_playingMeetingID == id;
}

bool MeetingPlayer::mayPlay(const QUuid& id) const
{
    return !m_library.isDeleting(id) && !m_recording.activeMeetingID() && !m_recording.isStarting()
        && m_recording.canStartRecording();
}

void MeetingPlayer::seek(const MeetingRecord& meeting, double time, bool play)
{
    if ((!meeting.microphoneFile && !meeting.systemFile) || !mayPlay(meeting.id))
        return;
    cancelMeetingStoreTask(m_task);
    const bool prepare = m_preparedMeetingID != meeting.id || !m_playback->isPrepared();
    // Worked out before the setters below overwrite the old state. Scrubbing a playing meeting
    // with play false gives true here, so it plays on; the same call for another meeting gives
    // false.
    const bool playAfter = play || (m_playingMeetingID == meeting.id && m_isPlaying);
    setPlayingMeetingID(meeting.id);
    setIsPlaying(playAfter);
    setPlaybackTime(clampedTime(time, meeting.duration), &meeting);
    TaskHandle task = std::make_shared<MeetingStoreTask>();
    m_task = task;
    auto copy = std::make_shared<const MeetingRecord>(meeting);
    // Queued, so seek() returns before any preparation begins. Of several seeks made in one go,
    // only the last gets past the check in runPlayback(). The task carries its own copy of the
    // record, as the caller's may be gone by then.
    QMetaObject::invokeMethod(
        this, [this, task, copy, time, prepare, playAfter] { runPlayback(task, copy, time, prepare, playAfter); },
        Qt::QueuedConnection);
}

void MeetingPlayer::runPlayback(const TaskHandle& task, std::shared_ptr<const MeetingRecord> meeting, double time,
                                      bool prepare, bool playAfter)
{
    if (!taskIsCurrent(task, meeting->id))
        return;
    if (!prepare) {
        positionPlayback(task, std::move(meeting), time, playAfter);
        return;
    }
    std::vector<MeetingPlayback::Track> tracks;
    for (const auto& [name, offset] : {std::pair{meeting->microphoneFile, meeting->microphoneOffset},
                                       std::pair{meeting->systemFile, meeting->systemOffset}}) {
        // A track without a path is left out, so a meeting with one file plays that file alone, at
        // its own offset.
        if (const std::optional<QString> path = m_library.trackPath(name, meeting->id))
            tracks.push_back({*path, offset});
    }
    m_playback->prepare(std::move(tracks), meeting->duration, this,
                        [this, task, meeting, time, playAfter](Outcome<void> outcome) {
                            // A newer seek or a stop superseded this one: it changes nothing.
                            if (outcome.cancelled() || !taskIsCurrent(task, meeting->id))
                                return;
                            if (!outcome.ok()) {
                                // Stopping also forgets the prepared meeting, so the next attempt
                                // prepares afresh.
                                stopPlayback();
                                m_library.showPlaybackError(meetingStoreText("This recording could not be played. ")
                                                            + describeMeetingStoreError(outcome.error()));
                                return;
                            }
                            // Set only after success, which lets later seeks in this meeting skip
                            // preparation. A warning is shown but does not keep the meeting from
                            // playing.
                            m_preparedMeetingID = meeting->id;
                            if (const std::optional<QString>& warning = m_playback->warningMessage())
                                m_library.showPlaybackError(*warning);
                            positionPlayback(task, meeting, time, playAfter);
                        });
}

void MeetingPlayer::positionPlayback(const TaskHandle& task, std::shared_ptr<const MeetingRecord> meeting,
                                           double time, bool playAfter)
{
    if (!taskIsCurrent(task, meeting->id))
        return;
    m_playback->seek(time);
    // Positioning alone ends the task here; the meeting keeps the playhead and stays paused.
    if (!playAfter) {
        finishMeetingStoreTask(m_task, task);
        return;
    }
    m_playback->play(time);
    setIsPlaying(true);
    playbackTick(task, std::move(meeting));
}

void MeetingPlayer::playbackTick(const TaskHandle& task, std::shared_ptr<const MeetingRecord> meeting)
{
    if (!taskIsCurrent(task, meeting->id) || !m_isPlaying) {
        finishMeetingStoreTask(m_task, task);
        return;
    }
    setPlaybackTime(m_playback->time(), meeting.get());
    if (playbackClock().time() >= meeting->duration) {
        // Paused at the end: the meeting keeps the playhead.
        m_playback->pause();
        setIsPlaying(false);
        finishMeetingStoreTask(m_task, task);
        return;
    }
    // The callback holds the task weakly because the task holds the timer: a strong handle would
    // make the two keep each other alive.
    task->timer = m_scheduler.after(seconds(kTick), [this, weak = std::weak_ptr<MeetingStoreTask>(task), meeting] {
        if (TaskHandle next = weak.lock())
            playbackTick(next, meeting);
    });
}

void MeetingPlayer::play(const MeetingRecord& meeting)
{
    if (m_playingMeetingID == meeting.id && m_isPlaying) {
        m_playback->pause();
        setIsPlaying(false);
        cancelMeetingStoreTask(m_task);
        return;
    }
    if (m_playingMeetingID == meeting.id) {
        const double time = playbackClock().time();
        // Resumes where the playhead stands, or starts over at the end: with a duration of 60, a
        // playhead at 42 resumes at 42 and one at 60 goes back to 0.
        seek(meeting, time < meeting.duration ? time : 0, true);
        return;
    }
    seek(meeting, 0, true);
}

void MeetingPlayer::stopPlayback()
{
    // Cancelled first, so that a queued run or a preparation still under way fails taskIsCurrent()
    // and cannot bring the playback back.
    cancelMeetingStoreTask(m_task);
    m_playback->stop();
    setIsPlaying(false);
    setPlayingMeetingID(std::nullopt);
    m_preparedMeetingID.reset();
    setPlaybackTime(0, nullptr);
}

} // namespace korvel

#include "moc_MeetingPlayer.cpp"
