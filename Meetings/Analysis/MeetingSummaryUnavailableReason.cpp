/*
 * Maps the state of the language model to a translated sentence for the user, or to nothing when
 * notes can be written. The function keeps no state and looks its text up on each call, so the
 * answer follows the translators installed at that moment. The sentences share the context
 * "MeetingAnalyzer", which is part of the lookup key: changing it or the English text loses the
 * existing translation.
 */
#include "Meetings/Analysis/MeetingSummaryUnavailableReason.h"

#include <QCoreApplication>

namespace korvel {

std::optional<QString> summaryUnavailableReason(MeetingIntelligence state)
{
    // Without a default label, a compiler with switch warnings on can point out an enumerator
    // added later that has no case here.
    switch (state) {
    case MeetingIntelligence::available:
        return std::nullopt;
    case MeetingIntelligence::unsupportedLanguage:
        return QCoreApplication::translate(
            "MeetingAnalyzer",
            "Summaries are not available for this language. Your recording and transcript are still available.");
    case MeetingIntelligence::deviceNotEligible:
        return QCoreApplication::translate("MeetingAnalyzer",
                                           "Summaries need a computer that can run the local language model. Your "
                                           "recording and transcript are still available.");
    case MeetingIntelligence::notEnabled:
        return QCoreApplication::translate("MeetingAnalyzer",
                                           "Turn on the local language model in Korvel's settings to create summaries. "
                                           "Your recording and transcript are still available.");
    case MeetingIntelligence::modelNotReady:
        return QCoreApplication::translate("MeetingAnalyzer",
                                           "The local language model is still getting ready. Your recording and "
                                           "transcript are available; try creating notes later.");
    case MeetingIntelligence::noModel:
        return QCoreApplication::translate("MeetingAnalyzer",
                                           "The language-model server has no model, so no notes were written. Your "
                                           "recording and transcript are still available.");
    case MeetingIntelligence::unavailable:
        // Leaves the switch for the return below it, which also answers a value outside the listed
        // cases.
        break;
    }
    return QCoreApplication::translate("MeetingAnalyzer",
                                       "No language-model server answered, so no notes were written. Your recording "
                                       "and transcript are still available.");
}

} // namespace korvel
