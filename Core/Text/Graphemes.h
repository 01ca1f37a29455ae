#pragma once
// User-perceived characters (extended grapheme clusters) and the character tests and
// case changes made on them: "é" written as "e" plus a combining accent is one character.

#include "Core/Text/UnicodeProperties.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTextBoundaryFinder>

#include <optional>

namespace korvel {

// True when each UTF-16 unit of `text` is a character of its own: below U+0300 nothing
// joins its neighbour (no marks, joiners or surrogates) except CR LF.
inline bool eachUnitIsACharacter(QStringView text)
{
    for (const QChar unit : text)
        if (unit.unicode() >= 0x300 || unit == u'\r')
            return false;
    return true;
}

// Calls `visit(character, offset)` for each character of `text`, in order, without copying
// them; stops early when `visit` returns false.
template <typename Visit>
void forEachGrapheme(QStringView text, Visit&& visit)
{
    if (text.isEmpty())
        return;
    if (eachUnitIsACharacter(text)) {
        for (qsizetype i = 0; i < text.size(); ++i)
            if (!visit(text.mid(i, 1), i))
                return;
        return;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        if (!visit(text.mid(start, end - start), start))
            return;
        start = end;
    }
}

// The characters of `text`, in order.
QStringList graphemes(QStringView text);
qsizetype graphemeCount(QStringView text);
// The first `count` characters of `text` (all of it when it holds fewer).
QString graphemePrefix(QStringView text, qsizetype count);
// Length in UTF-16 units of the first character; 0 for an empty text.
qsizetype firstGraphemeLength(QStringView text);

// Character tests, by the Unicode properties of the character's first code point. The
// letter and number tests are inline: ASCII is answered without a call.
inline bool isLetterCharacter(QStringView character)
{
    return !character.isEmpty() && QChar::isLetter(firstCodePoint(character));
}
inline bool isNumberCharacter(QStringView character)
{
    return !character.isEmpty() && QChar::isNumber(firstCodePoint(character));
}
inline bool isLetterOrNumberCharacter(QStringView character)
{
    return !character.isEmpty() && QChar::isLetterOrNumber(firstCodePoint(character));
}
bool isWhitespaceCharacter(QStringView character);
// Cased characters only: "a" is lower-case, "A" upper-case, "1" and "中" neither.
bool isLowercaseCharacter(QStringView character);
bool isUppercaseCharacter(QStringView character);

// Case mapping with a locale ("tr_TR" maps "i" to "İ"); without one it is locale-independent.
QString uppercased(const QString& text, const std::optional<QLocale>& locale = std::nullopt);
QString lowercased(const QString& text, const std::optional<QLocale>& locale = std::nullopt);

// `text` with its first character upper-cased (the result may be longer, as "ß" → "SS")
// and the rest unchanged.
QString uppercasingFirstCharacter(const QString& text, const std::optional<QLocale>& locale = std::nullopt);

} // namespace korvel
