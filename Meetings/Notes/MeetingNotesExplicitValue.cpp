/*
 * Accepts an owner or due date only if its words stand together in the transcript text.
 * `explicitValue` strips the edges, rejects placeholders, then has `longestRun` compare the
 * remaining words with those of the text.
 */
#include "Meetings/Notes/MeetingNotesExplicitValue.h"

#include "Core/Text/Trimming.h"
#include "Meetings/Notes/MeetingNotesEvidence.h"
#include "Meetings/Transcript/TranscriptCleanup.h"
#include "Meetings/Transcript/TranscriptTokenizer.h"

#include <QSet>

namespace korvel::MeetingNotesPipeline {
namespace {

// Texts that never count as a named owner or date.
const QSet<QString>& placeholders()
{
    static const QSet<QString> values{
        u"unknown"_qs, u"none"_qs, u"unspecified"_qs, u"not specified"_qs, u"not stated"_qs, u"empty"_qs,
        u"n/a"_qs,     u"-"_qs,    u"i"_qs,           u"me"_qs,            u"we"_qs,         u"us"_qs,
        u"he"_qs,      u"she"_qs,  u"they"_qs,        u"them"_qs,          u"you"_qs,        u"everyone"_qs,
        u"someone"_qs, u"speaker"_qs, u"unassigned"_qs,
    };
    return values;
}

bool isTrimmedFromValue(char32_t c)
{
    switch (c) {
    case U'"':
    case U'\'':
    case U'.':
    case U',':
    case U';':
    case U':':
        return true;
    default:
        return QChar::isSpace(c);
    }
}

QStringList possessiveFreeTokens(const QString& text)
{
    QStringList result = MeetingTranscriptText::tokens(text);
    // `anna's` becomes `anna`, so a name matches its possessive form.
    for (QString& word : result) {
        if (word.endsWith(u"'s"_qs))
            word.chop(2);
    }
    return result;
}

} // namespace

std::optional<QString> explicitValue(const QString& value, const QString& text)
{
    // Trimming comes first so that `None.` loses its full stop and, in lower case, is found among
    // the placeholders.
    const QString trimmed = trimmedWhere(value, isTrimmedFromValue);
    if (trimmed.isEmpty() || placeholders().contains(trimmed.toLower()))
        return std::nullopt;
    const QStringList valueWords = possessiveFreeTokens(trimmed);
    if (valueWords.isEmpty())
        return std::nullopt;
    const std::optional<IndexRange> run = longestRun(valueWords, possessiveFreeTokens(text));
    // A partial run isn't enough: `next friday` against a text with only `friday` gives 1 of 2
    // words and is refused.
    if (!run || run->count() != valueWords.size())
        return std::nullopt;
    return trimmed;
}

} // namespace korvel::MeetingNotesPipeline
