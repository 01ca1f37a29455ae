/*
 * Turns typed search text into an FTS5 query or a LIKE pattern, both from the same trimmed text.
 * For `--` the first is empty, while the second still has characters to find.
 */
#include "Storage/HistorySearchQuery.h"

#include <QList>

namespace korvel {

QString trimmedHistoryQuery(const QString& query) { return query.trimmed(); }

bool containsIndexableText(QStringView text)
{
    // Decoded first because a letter beyond U+FFFF is two surrogates in UTF-16, neither of which
    // has a letter category.
    const QList<uint> codePoints = text.toUcs4();
    for (const uint codePoint : codePoints) {
        switch (QChar::category(char32_t(codePoint))) {
        case QChar::Letter_Uppercase:
        case QChar::Letter_Lowercase:
        case QChar::Letter_Titlecase:
        case QChar::Letter_Modifier:
        case QChar::Letter_Other:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Number_DecimalDigit:
        case QChar::Number_Letter:
        case QChar::Number_Other:
            return true;
        default:
            break;
        }
    }
    return false;
}

QString fullTextQuery(const QString& query)
{
    QStringList terms;
    const QString trimmed = trimmedHistoryQuery(query);
    qsizetype start = 0;
    const auto takePiece = [&](qsizetype end) {
        const QStringView piece = QStringView(trimmed).mid(start, end - start);
        // Two spaces in a row give an empty piece, with `start` equal to `end`.
        if (!piece.isEmpty() && containsIndexableText(piece)) {
            QString term = piece.toString();
            // Doubled quotes stay inside the FTS5 string, so `OR` or `*` in a piece is plain text;
            // the star after the closing quote asks for a prefix.
            term.replace(QLatin1Char('"'), QLatin1String("\"\""));
            terms.append(QLatin1Char('"') + term + QLatin1String("\"*"));
        }
    };
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        if (trimmed.at(i).isSpace()) {
            takePiece(i);
            start = i + 1;
        }
    }
    takePiece(trimmed.size());
    return terms.join(QLatin1String(" AND "));
}

QString likePattern(const QString& query)
{
    QString escaped = trimmedHistoryQuery(query);
    // Backslashes go first, or those added for % and _ would be doubled: `5%` becomes `%5\%%`.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

} // namespace korvel
