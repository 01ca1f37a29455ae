#include "Meetings/Transcript/CleanupToken.h"

#include "Core/Text/CanonicalEquivalence.h"
#include "Core/Text/Graphemes.h"

#include <algorithm>

namespace korvel::MeetingTranscriptText {

namespace {

bool isLetterOrNumber(QStringView character)
{
    return isLetterCharacter(character) || isNumberCharacter(character);
}

} // namespace

bool isTerminalCharacter(QChar c)
{
    return c == u'.' || c == u'?' || c == u'!' || c == u'\u2026';
}

bool Token::hasTerminal() const
{
    return std::any_of(trail.cbegin(), trail.cend(), isTerminalCharacter);
}

bool Token::hasDigits() const
{
    bool found = false;
    forEachGrapheme(core, [&](QStringView character, qsizetype) {
        found = isNumberCharacter(character);
        return !found;
    });
    return found;
}

QString Token::rendered() const
{
    if (capitalize && !core.isEmpty()) {
        bool first = true;
        bool firstIsLower = false;
        bool laterUpper = false;
        forEachGrapheme(core, [&](QStringView character, qsizetype) {
            if (first) {
                firstIsLower = isLowercaseCharacter(character);
                first = false;
                return firstIsLower;
            }
            laterUpper = isUppercaseCharacter(character);
            return !laterUpper;
        });
        if (firstIsLower && !laterUpper)
            return lead + uppercasingFirstCharacter(core, locale) + trail;
    }
    return lead + core + trail;
}

Token tokenize(const QString& word, const std::optional<QLocale>& locale)
{
    qsizetype first = -1;
    qsizetype last = -1; // end offset of the last letter or number
    forEachGrapheme(word, [&](QStringView character, qsizetype offset) {
        if (isLetterOrNumber(character)) {
            if (first < 0)
                first = offset;
            last = offset + character.size();
        }
        return true;
    });
    Token token;
    if (first < 0) {
        token.lead = word;
        return token;
    }
    token.lead = word.left(first);
    token.core = word.mid(first, last - first);
    token.trail = word.mid(last);
    token.key = composed(lowercased(token.core, locale));
    return token;
}

} // namespace korvel::MeetingTranscriptText
