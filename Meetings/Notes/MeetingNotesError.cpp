/*
 * Maps each kind of failed notes call to a translated sentence that can be shown to the user.
 */
#include "Meetings/Notes/MeetingNotesError.h"

#include <QCoreApplication>

namespace korvel {

QString errorMessage(MeetingNotesError error)
{
    // With no default label, a compiler can warn when a new enumerator lacks a case; `other`
    // breaks out to the general sentence.
    switch (error) {
    case MeetingNotesError::contextOverflow:
        return QCoreApplication::translate("MeetingNotesError", "The notes request is too long for the language model.");
    case MeetingNotesError::decodingFailure:
        return QCoreApplication::translate("MeetingNotesError", "The language model's answer could not be read.");
    case MeetingNotesError::unavailable:
        return QCoreApplication::translate("MeetingNotesError", "The language model is unavailable.");
    case MeetingNotesError::other:
        break;
    }
    return QCoreApplication::translate("MeetingNotesError", "The language model could not write notes.");
}

} // namespace korvel
