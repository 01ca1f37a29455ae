#pragma once
// The rules of the playback row, the progress slider and the now-playing bar.

#include "Meetings/Model/MeetingRecord.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace korvel {

bool meetingHasAudio(const MeetingRecord& meeting);
// Shown in place of the controls of a meeting without audio.
QString meetingNoAudioText(const MeetingRecord& meeting);
// The play button and the slider work while nothing records and the meeting has a length.
bool meetingPlaybackControlsEnabled(const MeetingRecord& meeting, bool anyMeetingRecords);
// The slider's upper end: at least 0.01 s.
double meetingPlaybackSliderMaximum(double duration);
// The meeting's current time: the clock's while it owns the playhead, else 0.
double meetingCurrentTime(const QUuid& meetingID, const std::optional<QUuid>& playingMeetingID, double clockTime);
// The now-playing bar's meeting: the record the playhead belongs to; nullptr when playback
// stopped or that record left the library.
const MeetingRecord* meetingNowPlayingRecord(const QList<MeetingRecord>& records,
                                             const std::optional<QUuid>& playingMeetingID);
// "4:05 / 1:05:00": elapsed (never past the length) and total.
QString meetingPlaybackProgressText(double time, double duration);
// The play/pause labels.
QString meetingPlaySymbol(bool playing);
QString meetingPlayButtonLabel(bool playing);
QString meetingResumeButtonLabel(bool playing);

} // namespace korvel
