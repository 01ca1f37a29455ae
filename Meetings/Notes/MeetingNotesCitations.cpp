/*
 * Strips citation marks with three patterns run in a fixed order: bracketed numbers with their
 * lead-in words, then parenthesised numbers, then the space left before punctuation.
 */
#include "Meetings/Notes/MeetingNotesCitations.h"

#include "Core/Text/UnicodeRegex.h"

#include <QRegularExpression>

namespace korvel::MeetingNotesPipeline {

QString withoutCitations(const QString& text)
{
    // "[,–-]": an en dash or a hyphen between numbers.
    static const QRegularExpression bracketed = unicodeRegex(
        QStringLiteral(R"(\s*[,;(]?\s*(?:as (?:outlined|detailed|noted|described|shown|stated|mentioned|discussed|seen|listed)\s+)?(?:(?:based on|according to|per|see|from|as noted in|as stated in|in|on|and|through|via|by|with)\s+)?(?:the\s+)?(?:notes?|decisions?|points?|lines?|passages?)?\s*\[\d+(?:\s*[,–-]\s*\d+)*\]\)?)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression parenthesised =
        unicodeRegex(QStringLiteral(R"(\s*\((?:(?:notes?|points?|lines?|passages?|decisions?)\s*)?\d+(?:\s*[,–-]\s*\d+)*\))"),
                     QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression spaceBeforePunctuation = unicodeRegex(QStringLiteral(R"(\s+([.,;:!?]))"));

    QString result = text;
    result.replace(bracketed, QString());
    result.replace(parenthesised, QString());
    // Must follow both removals: "Launch slips [3] ." first becomes "Launch slips ." and only then
    // "Launch slips." A text made of marks alone ends up empty.
    result.replace(spaceBeforePunctuation, QStringLiteral(R"(\1)"));
    return result.trimmed();
}

} // namespace korvel::MeetingNotesPipeline
