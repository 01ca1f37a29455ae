// Playback of one library meeting at a time: the playhead, the play state and the clock loop.

#include "Meetings/Store/MeetingHub.h"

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
    // Uptime below zero counts as zero and one is added, so the result is at least 1: an uptime
    // count of -5 or 0 gives 1, and 41 gives 42.
    HostTime now() const override { return HostTime(std::max<Duration::rep>(m_clock.uptime().count(), 0)) + 1; }

private:
    // Held by reference, so the clock must outlive this object.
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
    // NaN needs its own test: it compares false with both bounds, so std::clamp would hand it
    // back.
    if (std::isnan(time))
        return 0;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. With a
    // duration of 60, a time of 75 gives 60; with a duration of -1 the result is 0.
    return std::clamp(time, 0.0, std::max(duration, 0.0));
}

} // namespace

// Must run before the other playback methods, since they use m_playback without a null check. The
// output and the host clock are made first because MeetingPlayback is built on both.
void MeetingHub::setUpPlayback(std::shared_ptr<AudioPlaybackOutput> output)
{
    m_playbackOutput = output ? std::move(output) : std::make_shared<NoPlaybackOutput>();
    m_playbackHostClock = std::make_unique<UptimeHostClock>(m_clock);
    m_playback = std::make_unique<MeetingPlayback>(*m_playbackOutput, *m_playbackHostClock);
}

void MeetingHub::setPlayingMeetingID(const std::optional<QUuid>& id)
{
    set(m_playingMeetingID, id, &MeetingStore::playingMeetingIDChanged);
}

void MeetingHub::setIsPlaying(bool value) { set(m_isPlaying, value, &MeetingStore::isPlayingChanged); }

// Moves the playhead and the highlighted segment together. A null meeting clears the segment.
void MeetingHub::setPlaybackTime(double time, const MeetingRecord* meeting)
{
    playbackClock().setTime(time);
    playbackFocus().setSegmentID(meeting ? MeetingPlaybackFocus::segmentAt(meeting->transcript, time) : std::nullopt);
}

// Work that was queued or waited on a callback asks this before it touches shared state. It fails
// once the task was cancelled, a newer task took its place or another meeting became the playing
// one.
bool MeetingHub::playbackTaskIsCurrent(const TaskHandle& task, const QUuid& id) const
{
    return !task->cancellation.isCancelled() && m_playbackTask == task && m_playingMeetingID == id;
}

// Publishes the new meeting, play state and playhead at once and leaves the audio work to
// runPlayback.
void MeetingHub::seek(const MeetingRecord& meeting, double time, bool play)
{
    if ((!meeting.microphoneFile && !meeting.systemFile) || m_deletingIDs.contains(meeting.id) || m_activeMeetingID
        || m_isStarting || !canStartRecording())
        return;
    // Cancelling first makes the earlier seek's queued call, prepare callback or clock loop fail
    // its playbackTaskIsCurrent check.
    cancel(m_playbackTask);
    const bool prepare = m_preparedMeetingID != meeting.id || !m_playback->isPrepared();
    // Read before the two setters below overwrite the state. Moving the playhead of the meeting
    // that is playing keeps it playing; a paused one stays paused unless play is true.
    const bool playAfter = play || (m_playingMeetingID == meeting.id && m_isPlaying);
    setPlayingMeetingID(meeting.id);
    setIsPlaying(playAfter);
    setPlaybackTime(clampedTime(time, meeting.duration), &meeting);
    TaskHandle task = newTask();
    m_playbackTask = task;
    // The queued work needs its own copy, as the caller's record may change or go away before it
    // runs.
    auto copy = std::make_shared<const MeetingRecord>(meeting);
    // Queued, so of several seeks made in a row only the last gets past the check in runPlayback.
    QMetaObject::invokeMethod(
        this, [this, task, copy, time, prepare, playAfter] { runPlayback(task, copy, time, prepare, playAfter); },
        Qt::QueuedConnection);
}

void MeetingHub::runPlayback(const TaskHandle& task, std::shared_ptr<const MeetingRecord> meeting, double time,
                                      bool prepare, bool playAfter)
{
    if (!playbackTaskIsCurrent(task, meeting->id))
        return;
    if (!prepare) {
        positionPlayback(task, std::move(meeting), time, playAfter);
        return;
    }
    std::vector<MeetingPlayback::Track> tracks;
    for (const auto& [name, offset] : {std::pair{meeting->microphoneFile, meeting->microphoneOffset},
                                       std::pair{meeting->systemFile, meeting->systemOffset}}) {
        // A track without a path is left out, so a meeting with one file plays that one alone.
        if (const std::optional<QString> path = m_repository.audioPath(name, meeting->id))
            tracks.push_back({*path, offset});
    }
    m_playback->prepare(std::move(tracks), meeting->duration, this,
                        [this, task, meeting, time, playAfter](Outcome<void> outcome) {
                            // A newer seek or a stop superseded this one: it changes nothing.
                            if (outcome.cancelled() || !playbackTaskIsCurrent(task, meeting->id))
                                return;
                            if (!outcome.ok()) {
                                // Clears the playing meeting and cancels this task before the
                                // error is shown.
                                stopPlayback();
                                setErrorMessage(meetingStoreText("This recording could not be played. ")
                                                + describeMeetingStoreError(outcome.error()));
                                return;
                            }
                            // Set only after success, so that later seeks in this meeting can skip
                            // preparing.
                            m_preparedMeetingID = meeting->id;
                            if (const std::optional<QString>& warning = m_playback->warningMessage())
                                setErrorMessage(*warning);
                            positionPlayback(task, meeting, time, playAfter);
                        });
}

void MeetingHub::positionPlayback(const TaskHandle& task, std::shared_ptr<const MeetingRecord> meeting,
                                           double time, bool playAfter)
{
    if (!playbackTaskIsCurrent(task, meeting->id))
        return;
    m_playback->seek(time);
    if (!playAfter) {
        // A paused playhead does not move, so no clock loop is started and the task ends here.
        finish(m_playbackTask, task);
        return;
    }
    m_playback->play(time);
    // Must come before the first tick, which ends the loop when m_isPlaying is false.
    setIsPlaying(true);
    playbackTick(task, std::move(meeting));
}

void MeetingHub::playbackTick(const TaskHandle& task, std::shared_ptr<const MeetingRecord> meeting)
{
    if (!playbackTaskIsCurrent(task, meeting->id) || !m_isPlaying) {
        finish(m_playbackTask, task);
        return;
    }
    setPlaybackTime(m_playback->time(), meeting.get());
    if (playbackClock().time() >= meeting->duration) {
        // Paused at the end: the meeting keeps the playhead.
        m_playback->pause();
        setIsPlaying(false);
        finish(m_playbackTask, task);
        return;
    }
    // The task owns this timer, so the callback holds the task weakly; a strong handle would form
    // a cycle.
    task->timer = m_scheduler.after(seconds(kPlaybackTick), [this, weak = std::weak_ptr<Task>(task), meeting] {
        if (TaskHandle next = weak.lock())
            playbackTick(next, meeting);
    });
}

void MeetingHub::play(const MeetingRecord& meeting)
{
    if (m_playingMeetingID == meeting.id && m_isPlaying) {
        m_playback->pause();
        setIsPlaying(false);
        cancel(m_playbackTask);
        return;
    }
    if (m_playingMeetingID == meeting.id) {
        const double time = playbackClock().time();
        // Resumes at the playhead, or from the start when it stands at the end: with a duration of
        // 60, 42 resumes at 42 and 60 at 0.
        seek(meeting, time < meeting.duration ? time : 0, true);
        return;
    }
    seek(meeting, 0, true);
}

void MeetingHub::stopPlayback()
{
    cancel(m_playbackTask);
    m_playback->stop();
    setIsPlaying(false);
    setPlayingMeetingID(std::nullopt);
    // Forgetting the prepared meeting makes the next seek prepare its tracks again.
    m_preparedMeetingID.reset();
    setPlaybackTime(0, nullptr);
}

} // namespace korvel
