/*
 * Splits text into user-perceived characters and tests or changes their case. Text in which each
 * unit stands alone is handled by plain indexing; other text goes through Qt's grapheme boundary
 * finder.
 */
#include "Core/Text/Graphemes.h"

#include "Core/Text/UnicodeProperties.h"

#include <QTextBoundaryFinder>

namespace korvel {

qsizetype firstGraphemeLength(QStringView text)
{
    if (text.isEmpty())
        return 0;
    // Two units decide it, since the second shows whether something joins the first: "ab" gives 1
    // here, while "e" plus U+0301 goes on to the finder and gives 2.
    if (eachUnitIsACharacter(text.left(2)))
        return 1;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    const qsizetype next = finder.toNextBoundary();
    return next <= 0 ? text.size() : next;
}

QStringList graphemes(QStringView text)
{
    QStringList out;
    forEachGrapheme(text, [&](QStringView character, qsizetype) {
        out.append(character.toString());
        return true;
    });
    return out;
}

qsizetype graphemeCount(QStringView text)
{
    qsizetype count = 0;
    // The count is above zero after each step, so the visitor returns true and the walk reaches
    // the end.
    forEachGrapheme(text, [&](QStringView, qsizetype) { return ++count > 0; });
    return count;
}

QString graphemePrefix(QStringView text, qsizetype count)
{
    if (count <= 0 || text.isEmpty())
        return {};
    if (eachUnitIsACharacter(text))
        return text.left(count).toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype end = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        // The boundaries ran out before `count` did: `end` already stands at the end of the text,
        // so all of it is returned.
        if (next <= 0)
            break;
        end = next;
    }
    return text.left(end).toString();
}

bool isWhitespaceCharacter(QStringView character) { return !character.isEmpty() && QChar::isSpace(firstCodePoint(character)); }

bool isLowercaseCharacter(QStringView character)
{
    if (character.isEmpty())
        return false;
    if (character.size() == 1 && character[0].unicode() < 0x80)
        return character[0] >= u'a' && character[0] <= u'z';
    const QString text = character.toString();
    // The second comparison rules out uncased characters, as "1" equals both of its mappings. The
    // titlecase "ǅ" equals neither, so it is not lower-case either.
    return text == text.toLower() && text != text.toUpper();
}

bool isUppercaseCharacter(QStringView character)
{
    if (character.isEmpty())
        return false;
    if (character.size() == 1 && character[0].unicode() < 0x80)
        return character[0] >= u'A' && character[0] <= u'Z';
    const QString text = character.toString();
    return text == text.toUpper() && text != text.toLower();
}

QString uppercased(const QString& text, const std::optional<QLocale>& locale)
{
    return locale ? locale->toUpper(text) : text.toUpper();
}

QString lowercased(const QString& text, const std::optional<QLocale>& locale)
{
    return locale ? locale->toLower(text) : text.toLower();
}

QString uppercasingFirstCharacter(const QString& text, const std::optional<QLocale>& locale)
{
    const qsizetype length = firstGraphemeLength(text);
    return uppercased(text.left(length), locale) + text.mid(length);
}

} // namespace korvel
