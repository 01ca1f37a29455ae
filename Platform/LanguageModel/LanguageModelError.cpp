/*
 * Turns a language-model failure into a translated sentence for the user, looked up at each call
 * in the "LanguageModel" context.
 */
#include "Platform/LanguageModel/LanguageModelError.h"

#include <QCoreApplication>

namespace korvel {

QString errorMessage(LanguageModelError error)
{
    switch (error) {
    case LanguageModelError::contextOverflow:
        return QCoreApplication::translate("LanguageModel", "The request is too long for the language model's context.");
    case LanguageModelError::invalidAnswer:
        return QCoreApplication::translate("LanguageModel", "The language model's answer could not be read.");
    case LanguageModelError::unavailable:
        return QCoreApplication::translate("LanguageModel", "The language model is unavailable.");
    // Leaves the switch for the general sentence below, which a value outside the enumeration
    // would get too.
    case LanguageModelError::failed:
        break;
    }
    return QCoreApplication::translate("LanguageModel", "The language model could not answer.");
}

} // namespace korvel
