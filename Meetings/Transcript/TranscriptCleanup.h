#pragma once
// The clean wording of a transcript passage.

#include <QString>

namespace korvel::MeetingTranscriptText {

// `text` without hesitation fillers and stutter repeats, for the language of
// `localeIdentifier` ("en_US", "de-DE", "zh-Hans"); words come out separated by single spaces.
QString cleaned(const QString& text, const QString& localeIdentifier);

} // namespace korvel::MeetingTranscriptText
