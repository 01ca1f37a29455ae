#pragma once
// The size of a text in model tokens where the model's own count is not used: UTF-8 bytes
// × 10 / 33 plus a small fixed amount per item.

#include "Core/Text/Utf8Length.h"

#include <QStringView>

namespace korvel::MeetingNotesPipeline {

inline constexpr int kTextTokenOverhead = 2;         // a text
inline constexpr int kLineTokenOverhead = 3;         // a transcript line
inline constexpr int kListedItemTokenOverhead = 6;   // a listed statement or candidate
// What a request keeps free of the context besides its prompt and answer, and the slack
// allowed for the estimate's error.
inline constexpr int kReserveTokens = 48;
inline constexpr int kPromptSlackTokens = 20;

inline qsizetype estimatedTokens(QStringView text, int overhead = kTextTokenOverhead)
{
    return utf8Length(text) * 10 / 33 + overhead;
}

// The UTF-8 bytes that `tokens` tokens stand for.
inline qsizetype byteBudget(qsizetype tokens) { return tokens * 33 / 10; }

} // namespace korvel::MeetingNotesPipeline
