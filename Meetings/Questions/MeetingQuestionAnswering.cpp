#include "Meetings/Questions/MeetingQuestionAnswering.h"

#include <QCoreApplication>

namespace korvel {

std::optional<QString> MeetingQuestionAnswering::unavailableReason(const QString& localeIdentifier)
{
    return questionsUnavailableReason(intelligence(localeIdentifier));
}

std::optional<QString> questionsUnavailableReason(MeetingIntelligence state)
{
    switch (state) {
    case MeetingIntelligence::available:
        return std::nullopt;
    case MeetingIntelligence::unsupportedLanguage:
        return QCoreApplication::translate("MeetingQuestionAnswerer",
                                           "Questions are not available for this language. Search still finds your "
                                           "meetings.");
    case MeetingIntelligence::deviceNotEligible:
        return QCoreApplication::translate("MeetingQuestionAnswerer",
                                           "Questions need a computer that can run the local language model. Search "
                                           "still finds your meetings.");
    case MeetingIntelligence::notEnabled:
        return QCoreApplication::translate("MeetingQuestionAnswerer",
                                           "Turn on the local language model in Korvel's settings to ask about your "
                                           "meetings. Search still finds them.");
    case MeetingIntelligence::modelNotReady:
        return QCoreApplication::translate("MeetingQuestionAnswerer",
                                           "The local language model is still getting ready. Try asking again later; "
                                           "search still works.");
    case MeetingIntelligence::unavailable:
        break;
    }
    return QCoreApplication::translate("MeetingQuestionAnswerer",
                                       "The local language model is unavailable. Search still finds your meetings.");
}

} // namespace korvel
