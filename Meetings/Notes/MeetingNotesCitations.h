#pragma once
// Removing the citation marks the language model writes into its texts.

#include <QString>

namespace korvel::MeetingNotesPipeline {

// `text` without bracketed line numbers ("as noted in lines [3–5]") and parenthesised ones
// ("(lines 2, 4)"), with the white space they leave before punctuation and at the ends.
QString withoutCitations(const QString& text);

} // namespace korvel::MeetingNotesPipeline
