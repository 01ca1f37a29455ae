#pragma once
// Whether an owner or due date the language model named really occurs in the transcript.

#include <QString>

#include <optional>

namespace korvel::MeetingNotesPipeline {

// `value` trimmed of white space and the characters " ' . , ; : when all its words occur,
// in order and adjacent, in `text` (a final "'s" ignored on both sides); nullopt for an
// empty value, a placeholder such as "someone" or "n/a", or words the text lacks.
std::optional<QString> explicitValue(const QString& value, const QString& text);

} // namespace korvel::MeetingNotesPipeline
