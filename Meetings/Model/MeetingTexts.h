#pragma once
// Short texts every meeting view and the shared notes write: the title of a meeting without
// a name, clock-style durations and the status of a meeting.

#include "Meetings/Model/MeetingStatus.h"

#include <QString>

namespace korvel {

// "Meeting": the title of a meeting without a name, in the current language.
QString untitledMeetingTitle();

// "0:07", "12:30", "1:02:03": whole seconds toward zero, hours without limit. Negative and
// non-finite values read as 0; values beyond any meeting's length are clamped so the
// conversion to whole seconds stays defined. Not localised.
QString meetingDurationText(double seconds);

// The short status of a meeting ("Waiting for analysis", "Transcribing on this computer…"), in
// the current language.
QString meetingStatusText(MeetingStatus status);

} // namespace korvel
