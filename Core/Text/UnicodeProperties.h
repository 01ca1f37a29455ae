#pragma once
// Unicode properties of single code points, from ICU's character database, and a walk
// over the code points of UTF-16 text.

#include <QStringView>

namespace korvel {

// Calls `visit(codePoint)` for each code point of `text`, in order; a lone surrogate is
// visited as itself. Stops early when `visit` returns false.
template <typename Visit>
void forEachCodePoint(QStringView text, Visit&& visit)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t codePoint = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (!visit(codePoint))
            return;
    }
}

// The first code point of `text`; 0 for an empty text.
inline char32_t firstCodePoint(QStringView text)
{
    if (text.isEmpty())
        return 0;
    if (text[0].isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[0], text[1]);
    return text[0].unicode();
}

// Has a numeric type (digits, numerals such as "½", "Ⅻ" or "五").
bool hasNumericValue(char32_t codePoint);
// Has the White_Space property (spaces, tabs, line and paragraph breaks).
bool isWhiteSpace(char32_t codePoint);
// Is in a punctuation category (Pc, Pd, Ps, Pe, Pi, Pf, Po).
bool isPunctuation(char32_t codePoint);

// Whether any code point of `text` has a numeric type.
bool containsNumericValue(QStringView text);
// `text` without White_Space code points at either end.
QStringView trimmedWhiteSpace(QStringView text);

} // namespace korvel
