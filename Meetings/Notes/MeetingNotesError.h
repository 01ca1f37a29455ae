#pragma once
// How a notes model call failed. The chunk step splits a chunk on contextOverflow; the
// other stages skip, split or fail by kind.

#include "Core/KorvelError.h"

namespace korvel {

enum class MeetingNotesError {
    contextOverflow, // instructions, schema and prompt together exceed the context window
    decodingFailure, // the answer is cut short, unreadable or outside its schema
    unavailable,     // no model answers (off, refused, loading, time limit)
    other,           // anything else the model reported
};

QString errorMessage(MeetingNotesError error);

using MeetingNotesFailure = Failure<MeetingNotesError>;

} // namespace korvel
