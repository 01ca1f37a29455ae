/*
 * Stands in for meeting playback without any sound: requests only add a line to the caller's list
 * and change no state, while setPlaying() changes the state and emits the signals. The list is
 * held by reference and must outlive this object.
 */
#pragma once
// Meeting playback for tests: what plays is set by hand, and each request is written to a
// call log.

#include "Meetings/Store/MeetingPlaybackControl.h"

#include <QStringList>

#include <optional>

namespace korvel::test {

class FakeMeetingPlayback final : public MeetingPlaybackControl {
public:
    explicit FakeMeetingPlayback(QStringList& calls) : m_calls(calls) {}

    std::optional<QUuid> playingMeetingID() const override { return m_playingID; }
    bool isPlaying() const override { return m_playing; }
    void seek(const MeetingRecord& meeting, double time, bool play) override
    {
        // A seek to 12.5 in "Standup" that also plays is logged as "seek Standup 12.5 play".
        m_calls << QStringLiteral("seek %1 %2%3").arg(meeting.event.title).arg(time).arg(play ? QStringLiteral(" play") : QString());
    }
    void play(const MeetingRecord& meeting) override { m_calls << QStringLiteral("play %1").arg(meeting.event.title); }
    void stopPlayback() override { m_calls << QStringLiteral("stopPlayback"); }

    void setPlaying(std::optional<QUuid> id, bool sounding)
    {
        // Each signal is emitted only on a change and after its field is set. The meeting comes
        // first, so a listener to that signal still reads the old isPlaying().
        if (m_playingID != id) {
            m_playingID = id;
            emit playingMeetingIDChanged();
        }
        if (m_playing != sounding) {
            m_playing = sounding;
            emit isPlayingChanged();
        }
    }

private:
    QStringList& m_calls;
    std::optional<QUuid> m_playingID;
    bool m_playing = false;
};

} // namespace korvel::test
