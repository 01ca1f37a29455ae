#pragma once
// The unit of transcript clean-up: one whitespace-separated word split into leading punctuation, the word proper and
// trailing punctuation.

#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

namespace korvel::MeetingTranscriptText {

struct Token {
    QString lead;  // before the first letter or number
    QString core;  // first through last letter or number; inner punctuation stays
    QString trail; // after the last letter or number
    QString key;   // `core` lower-cased (in NFC); the comparison key
    bool capitalize = false;
    std::optional<QLocale> locale; // for the upper-casing that `capitalize` asks for

    // `trail` holds ".", "?", "!" or "…".
    bool hasTerminal() const;
    // `core` holds a number character.
    bool hasDigits() const;
    // lead + core + trail, with the first letter of an all-lower-case core upper-cased
    // when `capitalize` is set.
    QString rendered() const;
};

// ".", "?", "!" or "…": a character that ends a sentence.
bool isTerminalCharacter(QChar c);
// `trail` holds a character that ends a sentence.
bool holdsTerminal(QStringView trail);
// `core` holds a number character.
bool holdsDigits(QStringView core);
// `core` starts with a lower-case character and holds no upper-case one after it.
bool capitalizes(QStringView core);

// Splits `word`; `locale` is used for the key only (capitalize stays false, locale none).
Token tokenize(const QString& word, const std::optional<QLocale>& locale);

// The UTF-16 offsets of `word` where its first letter or number starts and its last one
// ends; begin is -1 when it has none.
struct CoreSpan {
    qsizetype begin = -1;
    qsizetype end = -1;
};
CoreSpan coreSpan(QStringView word);

// The comparison key of a token's core: lower-cased with `locale`, in NFC.
QString comparisonKey(QStringView core, const std::optional<QLocale>& locale);

} // namespace korvel::MeetingTranscriptText
