/*
 * Splits a word into punctuation and core and joins it again for output. `tokenize` cuts at the
 * offsets from `coreSpan` and derives the key from the core, so lead, core and trail in a row give
 * back the word. `rendered` does that joining and may raise the first letter.
 */
#include "Meetings/Transcript/CleanupToken.h"

#include "Core/Text/CanonicalEquivalence.h"
#include "Core/Text/Graphemes.h"

#include <algorithm>

namespace korvel::MeetingTranscriptText {

bool isTerminalCharacter(QChar c)
{
    return c == u'.' || c == u'?' || c == u'!' || c == u'\u2026';
}

bool holdsTerminal(QStringView trail) { return std::any_of(trail.begin(), trail.end(), isTerminalCharacter); }

bool holdsDigits(QStringView core)
{
    bool found = false;
    forEachGrapheme(core, [&](QStringView character, qsizetype) {
        found = isNumberCharacter(character);
        return !found;
    });
    return found;
}

bool capitalizes(QStringView core)
{
    if (core.isEmpty())
        return false;
    bool first = true;
    bool firstIsLower = false;
    bool laterUpper = false;
    forEachGrapheme(core, [&](QStringView character, qsizetype) {
        // Going on is worthwhile only after a lower-case start: "Hello" stops at once, "iPhone"
        // stops at "P", and both give false; "hello" gives true.
        if (first) {
            firstIsLower = isLowercaseCharacter(character);
            first = false;
            return firstIsLower;
        }
        laterUpper = isUppercaseCharacter(character);
        return !laterUpper;
    });
    return firstIsLower && !laterUpper;
}

bool Token::hasTerminal() const { return holdsTerminal(trail); }

bool Token::hasDigits() const { return holdsDigits(core); }

QString Token::rendered() const
{
    if (capitalize && capitalizes(core))
        return lead + uppercasingFirstCharacter(core, locale) + trail;
    return lead + core + trail;
}

CoreSpan coreSpan(QStringView word)
{
    CoreSpan span;
    forEachGrapheme(word, [&](QStringView character, qsizetype offset) {
        if (isLetterOrNumberCharacter(character)) {
            if (span.begin < 0)
                span.begin = offset;
            // Moved on at each letter or number, so inner punctuation stays inside: "(don't)."
            // gives begin 1 and end 6.
            span.end = offset + character.size();
        }
        return true;
    });
    return span;
}

QString comparisonKey(QStringView core, const std::optional<QLocale>& locale)
{
    // ASCII is in NFC already, so plain lower-casing is enough. A locale rules this out, as
    // Turkish lower-cases "I" to "ı".
    if (!locale && std::all_of(core.begin(), core.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        QString key = core.toString();
        for (QChar& c : key)
            if (c >= u'A' && c <= u'Z')
                c = QChar(c.unicode() + (u'a' - u'A'));
        return key;
    }
    return composed(lowercased(core.toString(), locale));
}

Token tokenize(const QString& word, const std::optional<QLocale>& locale)
{
    const CoreSpan span = coreSpan(word);
    Token token;
    // A word of punctuation alone goes into `lead`, so core, key and trail stay empty and
    // `hasTerminal` is false even for "...".
    if (span.begin < 0) {
        token.lead = word;
        return token;
    }
    token.lead = word.left(span.begin);
    token.core = word.mid(span.begin, span.end - span.begin);
    token.trail = word.mid(span.end);
    token.key = comparisonKey(token.core, locale);
    return token;
}

} // namespace korvel::MeetingTranscriptText
