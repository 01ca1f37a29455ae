/*
 * Stateless rules that turn a record, the playing ID and the clock's time into the flags, times
 * and texts the playback models show. The models pass in all the state, so the row, the slider and
 * the now-playing bar agree on what counts as playable, current or finished.
 */
#include "Meetings/Detail/Playback/MeetingPlaybackRules.h"

#include "Meetings/Model/MeetingTexts.h"

#include <QCoreApplication>

#include <algorithm>

namespace korvel {

// One of the two files is enough; a meeting recorded from a single source still has audio.
bool meetingHasAudio(const MeetingRecord& meeting) { return meeting.microphoneFile || meeting.systemFile; }

QString meetingNoAudioText(const MeetingRecord& meeting)
{
    // A transcript or a summary shows that there was content, so the text says the notes remain;
    // with neither, it only says there is no recording.
    if (!meeting.transcript.isEmpty() || meeting.summary)
        return QCoreApplication::translate("MeetingPlayback", "Recording removed \u00B7 Notes kept");
    return QCoreApplication::translate("MeetingPlayback", "No recording available");
}

bool meetingPlaybackControlsEnabled(const MeetingRecord& meeting, bool anyMeetingRecords)
{
    return !anyMeetingRecords && meeting.duration > 0;
}

// Keeps the slider's range from collapsing to nothing: a length of 0 gives 0.01, a length of 90
// stays 90.
double meetingPlaybackSliderMaximum(double duration) { return std::max(duration, 0.01); }

double meetingCurrentTime(const QUuid& meetingID, const std::optional<QUuid>& playingMeetingID, double clockTime)
{
    // An unset optional never equals an ID, so the result is also 0 when no meeting owns the
    // playhead.
    return playingMeetingID == meetingID ? clockTime : 0;
}

const MeetingRecord* meetingNowPlayingRecord(const QList<MeetingRecord>& records,
                                             const std::optional<QUuid>& playingMeetingID)
{
    if (!playingMeetingID)
        return nullptr;
    const auto found = std::find_if(records.cbegin(), records.cend(),
                                    [&](const MeetingRecord& record) { return record.id == *playingMeetingID; });
    // The pointer leads into the caller's list, so it must not be used after that list is changed
    // or destroyed.
    return found == records.cend() ? nullptr : &*found;
}

// The elapsed part is capped first: 3902 s in a meeting of 3900 s reads "1:05:00 / 1:05:00".
QString meetingPlaybackProgressText(double time, double duration)
{
    //: Now-playing bar; %1 is the elapsed time, %2 the meeting's length
    return QCoreApplication::translate("MeetingPlayback", "%1 / %2")
        .arg(meetingDurationText(std::min(time, duration)), meetingDurationText(duration));
}

QString meetingPlaySymbol(bool playing) { return playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"); }

QString meetingPlayButtonLabel(bool playing)
{
    return playing ? QCoreApplication::translate("MeetingPlayback", "Pause meeting playback")
                   : QCoreApplication::translate("MeetingPlayback", "Play meeting recording");
}

// Differs from meetingPlayButtonLabel() only while not playing: the now-playing bar's meeting
// already has the playhead, so its button offers to resume.
QString meetingResumeButtonLabel(bool playing)
{
    return playing ? QCoreApplication::translate("MeetingPlayback", "Pause meeting playback")
                   : QCoreApplication::translate("MeetingPlayback", "Resume meeting playback");
}

} // namespace korvel
