/*
 * Breaks note text into comparable pieces and shortens or rewords it. Token sets and sentence
 * ranges come from MeetingTranscriptText::tokens, so they can be compared with one another and
 * with a line's own tokens, while splitting at white space serves where the original spelling
 * matters. No state passes between calls apart from the compiled patterns, which are built on
 * first use and shared, so the functions can be called in any order.
 */
#include "Meetings/Notes/MeetingNotesTextTools.h"

#include "Core/Text/Graphemes.h"
#include "Core/Text/Trimming.h"
#include "Core/Text/UnicodeRegex.h"
#include "Meetings/Notes/MeetingCommitmentLanguage.h"
#include "Meetings/Transcript/TranscriptCleanup.h"
#include "Meetings/Transcript/TranscriptTokenizer.h"

#include <QRegularExpression>

#include <algorithm>

namespace korvel::MeetingNotesPipeline {
namespace {

// Measured before the "s" goes: "notes" (5) becomes "note", while "plus" (4) stays whole.
constexpr qsizetype kPluralMinimumCharacters = 5;
constexpr qsizetype kContentMinimumCharacters = 3;

// Characters of a folded token; most tokens hold no combining character and need no walk.
qsizetype characterCount(const QString& token)
{
    // Combining marks and surrogates lie at or above U+0300, so below it each code unit is one
    // character and size() is the count.
    const bool simple = std::all_of(token.begin(), token.end(), [](QChar c) { return c.unicode() < 0x0300; });
    return simple ? token.size() : graphemeCount(token);
}

QString withoutPossessive(const QString& token)
{
    return token.endsWith(u"'s") ? token.chopped(2) : token;
}


} // namespace

const QRegularExpression& whiteSpaceRun()
{
    static const QRegularExpression pattern = unicodeRegex(QStringLiteral(R"(\s+)"));
    return pattern;
}

QStringList words(const QString& text) { return text.split(whiteSpaceRun(), Qt::SkipEmptyParts); }

QSet<QString> tokenSet(const QString& text)
{
    const QStringList tokens = MeetingTranscriptText::tokens(text);
    return QSet<QString>(tokens.begin(), tokens.end());
}

QSet<QString> contentTokens(const QString& text)
{
    const QSet<QString>& stopwords = MeetingCommitmentLanguage::stopwords();
    QSet<QString> result;
    for (QString token : MeetingTranscriptText::tokens(text)) {
        qsizetype characters = characterCount(token);
        // Comes before the stopword test, so the shortened form is what is looked up and stored,
        // and "reports" and "report" become one entry. A shortened token still has at least 4
        // characters and passes the length minimum.
        if (characters >= kPluralMinimumCharacters && token.endsWith(u's')) {
            token.chop(1);
            --characters;
        }
        if (characters >= kContentMinimumCharacters && !stopwords.contains(token))
            result.insert(token);
    }
    return result;
}

QList<Sentence> sentences(const Line& line)
{
    // The look-behind leaves the closing mark with its sentence, and the required white space
    // keeps "3.5" whole. Line feeds already in the text split it too, as the breaks are turned
    // into line feeds first.
    static const QRegularExpression sentenceBreak = unicodeRegex(QStringLiteral(R"((?<=[.!?…])\s+)"));
    const QStringList pieces = QString(line.text).replace(sentenceBreak, u"\n"_qs).split(u'\n', Qt::SkipEmptyParts);
    QList<Sentence> result;
    qsizetype position = 0;
    for (const QString& piece : pieces) {
        const qsizetype count = MeetingTranscriptText::tokens(piece).size();
        // A piece without tokens takes up no positions, so it can be left out without shifting the
        // ranges: sentences of 4 and 3 tokens get {0, 4} and {4, 7} with or without such a piece
        // between them.
        if (count == 0)
            continue;
        result.append({piece, {position, position + count}});
        position += count;
    }
    // The ranges are counted piece by piece but index the line's own tokens. When the totals
    // differ, they would point at the wrong words, so the whole line stands in as one sentence.
    if (position != line.tokens.size())
        return line.tokens.isEmpty() ? QList<Sentence>{} : QList<Sentence>{{line.text, {0, line.tokens.size()}}};
    return result;
}

QString imperative(const QString& task)
{
    static const QRegularExpression futureOpening = unicodeRegex(
        QStringLiteral(R"(^(?:i|we)(?:'ll| will| am going to| are going to|'m going to|'re going to| shall)\s+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = task.trimmed();
    const QRegularExpressionMatch opening = futureOpening.match(trimmed);
    if (!opening.hasMatch())
        return trimmed;
    QString rest = trimmed.mid(opening.capturedEnd());
    if (rest.split(whiteSpaceRun(), Qt::SkipEmptyParts).size() <= 1)
        return trimmed;
    if (rest.endsWith(u'.'))
        rest.chop(1);
    return uppercasingFirstCharacter(rest);
}

QString endingOf(const QString& text, qsizetype count)
{
    // Cutting by grapheme keeps a letter and its combining marks together. The "…" comes on top of
    // `count`: "agenda" with 3 gives "…nda".
    const QStringList characters = graphemes(text);
    if (characters.size() <= count)
        return text;
    return u"…"_qs + characters.mid(characters.size() - count).join(QString());
}

QString beginningOf(const QString& text, qsizetype count)
{
    if (graphemeCount(text) <= count)
        return text;
    return graphemePrefix(text, count) + u"…"_qs;
}

bool introducesDetails(const QString& text, const QString& context)
{
    // Both forms of each context token go in, and both are tried below, so "Anna" is known from
    // "Anna's" and the other way round.
    QSet<QString> known;
    for (const QString& token : MeetingTranscriptText::tokens(context)) {
        known.insert(token);
        known.insert(withoutPossessive(token));
    }
    const QStringList words = text.split(whiteSpaceRun(), Qt::SkipEmptyParts);
    for (qsizetype index = 0; index < words.size(); ++index) {
        const QString word =
            trimmedWhere(words[index], [](char32_t c) { return QChar::isPunct(c) || QChar::isSymbol(c); });
        if (word.isEmpty() || word == u"I")
            continue;
        const bool hasDigit = std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
        // The first word may be upper-case merely because it opens the text, so only a digit makes
        // it worth checking.
        const bool capitalised = index > 0 && isUppercaseCharacter(QStringView(word).first(firstGraphemeLength(word)));
        if (!hasDigit && !capitalised)
            continue;
        // A word can yield several tokens; one that the context lacks is enough.
        for (const QString& token : MeetingTranscriptText::tokens(word)) {
            if (!known.contains(token) && !known.contains(withoutPossessive(token)))
                return true;
        }
    }
    return false;
}

} // namespace korvel::MeetingNotesPipeline
