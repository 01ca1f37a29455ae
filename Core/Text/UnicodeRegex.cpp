/*
 * Builds regular expressions with Unicode properties switched on, and searches or replaces with
 * them. A ready-made expression given to containsMatch keeps its own options; a pattern string is
 * compiled on each call.
 */
#include "Core/Text/UnicodeRegex.h"

namespace korvel {

QRegularExpression unicodeRegex(const QString& pattern, QRegularExpression::PatternOptions options)
{
    return QRegularExpression(pattern, options | QRegularExpression::UseUnicodePropertiesOption);
}

bool containsMatch(const QString& text, const QRegularExpression& pattern)
{
    return pattern.isValid() && pattern.match(text).hasMatch();
}

bool containsMatch(const QString& text, const QString& pattern) { return containsMatch(text, unicodeRegex(pattern)); }

QString replacingMatches(const QString& text, const QString& pattern, const QString& replacement)
{
    const QRegularExpression expression = unicodeRegex(pattern);
    // A pattern that fails to compile leaves the text as it was.
    if (!expression.isValid())
        return text;
    QString out = text;
    return out.replace(expression, replacement);
}

} // namespace korvel
