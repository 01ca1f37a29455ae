/*
 * Answers property questions by asking ICU and applies them to whole texts, reading a surrogate
 * pair as one code point.
 */
#include "Core/Text/UnicodeProperties.h"

#include <unicode/uchar.h>

namespace korvel {

bool hasNumericValue(char32_t codePoint)
{
    return u_getIntPropertyValue(UChar32(codePoint), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isWhiteSpace(char32_t codePoint) { return u_hasBinaryProperty(UChar32(codePoint), UCHAR_WHITE_SPACE); }

bool isPunctuation(char32_t codePoint)
{
    switch (u_charType(UChar32(codePoint))) {
    case U_CONNECTOR_PUNCTUATION:
    case U_DASH_PUNCTUATION:
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION:
    case U_OTHER_PUNCTUATION:
        return true;
    default:
        return false;
    }
}

bool containsNumericValue(QStringView text)
{
    bool found = false;
    forEachCodePoint(text, [&](char32_t codePoint) {
        // Overwriting is enough because the walk stops at the first hit, so no later code point
        // can reset it.
        found = hasNumericValue(codePoint);
        return !found;
    });
    return found;
}

QStringView trimmedWhiteSpace(QStringView text)
{
    qsizetype begin = 0;
    forEachCodePoint(text, [&](char32_t codePoint) {
        if (!isWhiteSpace(codePoint))
            return false;
        // Counts UTF-16 units, not code points, since `begin` is an offset; a lone surrogate takes
        // one.
        begin += QChar::requiresSurrogates(codePoint) ? 2 : 1;
        return true;
    });
    qsizetype end = text.size();
    // Stops at `begin`, so text that is all white space gives an empty view rather than a negative
    // length.
    while (end > begin) {
        const bool pair = end - begin >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate();
        const char32_t last = pair ? QChar::surrogateToUcs4(text[end - 2], text[end - 1]) : text[end - 1].unicode();
        if (!isWhiteSpace(last))
            break;
        end -= pair ? 2 : 1;
    }
    return text.mid(begin, end - begin);
}

} // namespace korvel
