#pragma once
// Regular expressions over Unicode text: \p{L}, \p{N}, \p{Han}, \w, \s and \b follow the
// Unicode properties, and look-behind works on whole code points.

#include <QRegularExpression>
#include <QString>

namespace korvel {

QRegularExpression unicodeRegex(const QString& pattern, QRegularExpression::PatternOptions options = {});

// True when `pattern` is found anywhere in `text`. An invalid pattern finds nothing.
bool containsMatch(const QString& text, const QRegularExpression& pattern);
bool containsMatch(const QString& text, const QString& pattern);

// Every non-overlapping match, left to right, replaced by `replacement` ("\\1" refers to groups).
QString replacingMatches(const QString& text, const QString& pattern, const QString& replacement);

} // namespace korvel
