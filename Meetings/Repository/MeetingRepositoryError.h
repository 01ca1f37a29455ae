#pragma once
// Failures of the meeting library that have no system error of their own.

#include <QString>

namespace korvel {

enum class MeetingRepositoryError {
    noSuchMeeting,    // the meeting was moved to the Trash, or an older change came late
    invalidTrackName, // a track name of the record could name a file outside the meeting
};

QString errorMessage(MeetingRepositoryError error);

// "<count> meetings could not be opened. Their saved files have been kept."
QString unreadableMeetingsMessage(int count);
QString unsavedRepairsMessage();
// The error message of a meeting found recording or processing at start-up.
QString interruptedMeetingMessage();

} // namespace korvel
