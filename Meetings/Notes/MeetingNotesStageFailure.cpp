#include "Meetings/Notes/MeetingNotesStageFailure.h"

KORVEL_DEFINE_LOG(lcMeetingNotes, "MeetingNotes")

namespace korvel::MeetingNotesPipeline {

const char* failureKind(MeetingNotesError error)
{
    switch (error) {
    case MeetingNotesError::contextOverflow:
        return "contextOverflow";
    case MeetingNotesError::decodingFailure:
        return "decodingFailure";
    case MeetingNotesError::unavailable:
        return "unavailable";
    case MeetingNotesError::other:
        break;
    }
    return "other";
}

void logStageFailure(const char* stage, MeetingNotesError error, const char* outcome)
{
    qCWarning(lcMeetingNotes, "%s: the model call failed (%s); %s", stage, failureKind(error), outcome);
}

} // namespace korvel::MeetingNotesPipeline
