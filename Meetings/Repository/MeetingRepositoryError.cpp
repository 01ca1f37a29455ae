/*
 * Supplies the translated sentences for failed library operations and for what loading found. The
 * error codes map to text through one switch, while the other functions serve load and repair.
 */
#include "Meetings/Repository/MeetingRepositoryError.h"

#include <QCoreApplication>

namespace korvel {

QString errorMessage(MeetingRepositoryError error)
{
    // There is no default case, so a compiler can warn when a new error has no sentence.
    switch (error) {
    case MeetingRepositoryError::noSuchMeeting:
        return QCoreApplication::translate("MeetingRepository", "The meeting's files no longer exist.",
                                           "Error when a deleted or outdated meeting is changed");
    case MeetingRepositoryError::invalidTrackName:
        return QCoreApplication::translate("MeetingRepository", "The meeting's audio files have invalid names.",
                                           "Error when a meeting names an audio file that is not its own");
    }
    // Reached only with a value that is none of the enumerators.
    return {};
}

QString unreadableMeetingsMessage(int count)
{
    // One meeting has its own sentence, since without a loaded translation %n is merely replaced
    // by the number and would give "1 meetings". load asks for a message only when the count is
    // above zero.
    if (count == 1)
        return QCoreApplication::translate("MeetingRepository",
                                           "1 meeting could not be opened. Its saved files have been kept.",
                                           "Shown at start-up when one meeting is unreadable");
    return QCoreApplication::translate("MeetingRepository",
                                       "%n meetings could not be opened. Their saved files have been kept.",
                                       "Shown at start-up; %n is the number of unreadable meetings", count);
}

QString unsavedRepairsMessage()
{
    return QCoreApplication::translate("MeetingRepository",
                                       "Recovered recordings are available, but their updated status could not be saved.",
                                       "Shown at start-up when a repaired meeting could not be written back");
}

// repair puts this text into the record itself, so it is kept with the meeting instead of being
// shown once after loading.
QString interruptedMeetingMessage()
{
    return QCoreApplication::translate("MeetingRepository", "This meeting was interrupted. Your saved audio is still here.",
                                       "Error message of a meeting that was recording when Korvel ended");
}

} // namespace korvel
