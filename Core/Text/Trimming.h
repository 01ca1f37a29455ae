#pragma once
// Trimming text at both ends by a test on code points ("white space and punctuation").

#include <QChar>
#include <QString>
#include <QStringView>

namespace korvel {

// `text` without the code points at either end for which `trim(codePoint)` holds.
template <typename Trim>
QString trimmedWhere(QStringView text, Trim&& trim)
{
    const auto codePointAt = [&](qsizetype i, qsizetype& length) -> char32_t {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            length = 2;
            return QChar::surrogateToUcs4(c, text[i + 1]);
        }
        if (c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()) {
            length = 2;
            return QChar::surrogateToUcs4(text[i - 1], c);
        }
        length = 1;
        return c.unicode();
    };
    qsizetype begin = 0;
    qsizetype end = text.size();
    qsizetype length = 1;
    while (begin < end && trim(codePointAt(begin, length)))
        begin += length;
    while (end > begin && trim(codePointAt(end - 1, length)))
        end -= length;
    return text.mid(begin, end - begin).toString();
}

// White space, line breaks and punctuation (Unicode categories P*).
inline bool isWhitespaceOrPunctuation(char32_t codePoint)
{
    return QChar::isSpace(codePoint) || QChar::isPunct(codePoint);
}

} // namespace korvel
