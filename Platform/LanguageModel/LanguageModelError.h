#pragma once
// How a call to the language model failed; callers tell the kinds apart.

#include "Core/KorvelError.h"

#include <QString>

namespace korvel {

enum class LanguageModelError {
    contextOverflow, // instructions, schema and prompt together exceed the context window
    invalidAnswer,   // the answer is cut short, unreadable or outside its schema
    unavailable,     // no server answering: off, refused, loading, timed out or not allowed
    failed,          // any other failure the server reported
};

QString errorMessage(LanguageModelError error);

using LanguageModelFailure = Failure<LanguageModelError>;

} // namespace korvel
