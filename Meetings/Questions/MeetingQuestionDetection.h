#pragma once
// Whether text typed into the meeting search field reads as a question: a cheap
// multilingual test of the text alone, with no locale and no stored state.

#include <QString>

namespace korvel::MeetingQuestionDetection {

// True for text ending in a question mark ("?", "？", "؟") with more than three characters;
// for Japanese, Chinese and Korean text, a final question particle or a question word; for
// other text of three or more words, a leading question word (English, German, French,
// Spanish, Italian, Portuguese, Dutch, Danish, Norwegian, Swedish, Turkish, Vietnamese),
// "est-ce…", "o que", a final Vietnamese question word or a Turkish question particle.
// Pure; callable from any thread.
bool looksLikeQuestion(const QString& text);

} // namespace korvel::MeetingQuestionDetection
