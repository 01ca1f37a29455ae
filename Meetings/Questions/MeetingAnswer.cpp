/*
 * Turns a question error into its message, using the reason given for unavailable meeting
 * intelligence.
 */
#include "Meetings/Questions/MeetingAnswer.h"

#include "Meetings/Questions/MeetingQuestionAnswering.h"

namespace korvel {

QString errorMessage(MeetingQuestionError error)
{
    switch (error) {
    case MeetingQuestionError::unavailable:
        break;
    }
    return *questionsUnavailableReason(MeetingIntelligence::unavailable);
}

} // namespace korvel
