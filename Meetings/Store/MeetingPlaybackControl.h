#pragma once
// Playback of one meeting of the library at a time, as the views drive it.

#include "Meetings/Model/MeetingRecord.h"
#include "Meetings/Store/MeetingStoreFeeds.h"

#include <QObject>
#include <QUuid>

#include <optional>

namespace korvel {

class MeetingPlaybackControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
public:
    using QObject::QObject;

    // The meeting that owns the playhead, playing or paused; nullopt when playback is stopped.
    virtual std::optional<QUuid> playingMeetingID() const = 0;
    // Sound runs, or is about to start, for playingMeetingID().
    virtual bool isPlaying() const = 0;
    // Moves the meeting's playhead to `time` seconds. With `play` the meeting plays from there;
    // without, it only positions, and a meeting that is playing keeps playing (scrubbing).
    virtual void seek(const MeetingRecord& meeting, double time, bool play) = 0;
    // Play/pause toggle for the meeting.
    virtual void play(const MeetingRecord& meeting) = 0;
    virtual void stopPlayback() = 0;

    // The playhead time and the transcript segment under it, which change several times a second.
    MeetingPlaybackClock& playbackClock() { return m_playbackClock; }
    MeetingPlaybackFocus& playbackFocus() { return m_playbackFocus; }

signals:
    void playingMeetingIDChanged();
    void isPlayingChanged();

private:
    MeetingPlaybackClock m_playbackClock;
    MeetingPlaybackFocus m_playbackFocus;
};

} // namespace korvel
