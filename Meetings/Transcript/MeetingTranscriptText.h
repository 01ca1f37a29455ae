#pragma once
// Pure functions over transcript text: word tokens for comparisons and the clean wording
// of a passage.

#include <QString>
#include <QStringList>

namespace korvel::MeetingTranscriptText {

// The folded words of `text` (case, diacritics and width folded, "’" read as "'"):
// runs of letters, numbers and apostrophes, trimmed of apostrophes, in text order.
// Every word comparison goes through this.
QStringList tokens(const QString& text);

// `text` without hesitation fillers and stutter repeats, for the language of
// `localeIdentifier` ("en_US", "de-DE", "zh-Hans"); words come out separated by single spaces.
QString cleaned(const QString& text, const QString& localeIdentifier);

} // namespace korvel::MeetingTranscriptText
