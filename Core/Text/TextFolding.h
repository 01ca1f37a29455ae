#pragma once
// Locale-free folding of text into comparison keys: letter case (full Unicode case
// folding), diacritics (combining marks, kana voicing marks included) and character
// width (full-width and half-width forms). The result is in NFC, so Hangul and other
// precomposed text stays composed.

#include <QFlags>
#include <QString>

namespace korvel {

enum class TextFold {
    Case = 0x1,
    Diacritics = 0x2,
    Width = 0x4,
};
Q_DECLARE_FLAGS(TextFolds, TextFold)
Q_DECLARE_OPERATORS_FOR_FLAGS(TextFolds)

inline constexpr TextFolds kCaseAndDiacritics = TextFolds(TextFold::Case) | TextFold::Diacritics;
inline constexpr TextFolds kCaseDiacriticsAndWidth = kCaseAndDiacritics | TextFold::Width;

// Folds `text` as `folds` say. "Réunion" → "reunion", "ＡＢ１" → "ab1" (with Width),
// "デモ" → "テモ", "Straße" → "strasse". Letters without a decomposition ("ø", "æ", "ı")
// are kept apart from their base letters.
QString foldedText(const QString& text, TextFolds folds);

// Shorthands for the two foldings in use.
inline QString foldedCaseAndDiacritics(const QString& text) { return foldedText(text, kCaseAndDiacritics); }
inline QString foldedCaseDiacriticsAndWidth(const QString& text) { return foldedText(text, kCaseDiacriticsAndWidth); }

// True when the two texts are equal once case and diacritics are folded.
bool equalIgnoringCaseAndDiacritics(const QString& a, const QString& b);

// Full Unicode case folding without a locale ("ß" → "ss", "Σ" → "σ").
QString caseFolded(const QString& text);

} // namespace korvel
