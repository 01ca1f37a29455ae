/*
 * Maps the state of the language model to the sentence that explains why questions cannot be
 * answered, or to none when they can. unavailableReason() gets the state from the virtual
 * intelligence(), while code that already holds a state can call the free function directly.
 */
#include "Meetings/Questions/MeetingQuestionAnswering.h"

#include <QCoreApplication>

namespace korvel {

std::optional<QString> MeetingQuestionAnswering::unavailableReason(const QString& localeIdentifier)
{
    return questionsUnavailableReason(intelligence(localeIdentifier));
}

std::optional<QString> questionsUnavailableReason(MeetingIntelligence state)
{
    const auto text = [](const char* source) { return QCoreApplication::translate("MeetingQuestionAnswerer", source); };
    switch (state) {
    case MeetingIntelligence::available:
        return std::nullopt;
    case MeetingIntelligence::unsupportedLanguage:
        return text("Questions can’t be answered in this language.");
    case MeetingIntelligence::deviceNotEligible:
        return text("Questions can’t be answered here.");
    case MeetingIntelligence::notEnabled:
        return text("The language model is off, so questions can’t be answered.");
    case MeetingIntelligence::modelNotReady:
        return text("The language model is still getting ready, so questions can’t be answered yet.");
    case MeetingIntelligence::noModel:
        return text("The language-model server has no model, so questions can’t be answered.");
    // Shares the closing sentence with any value outside the enum. With no default label,
    // compilers can warn about a state that has no case.
    case MeetingIntelligence::unavailable:
        break;
    }
    return text("No language-model server answered, so questions can’t be answered.");
}

} // namespace korvel
