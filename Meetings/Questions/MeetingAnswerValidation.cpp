/*
 * Decides whether a model's reply is backed by the passages it was given, and turns it into a
 * cited answer or the fixed unanswered one. validated() strips citation marks from the text, keeps
 * the passages whose quotes really occur in them, and falls back on shared words when the reply
 * quoted nothing. supportingQuotes() then pairs each citation with its quote, and
 * confirmedPositions() turns a list of numbers into positions among those quotes. Passage and
 * quote numbers count from 1, list positions from 0, and the functions keep no state between
 * calls.
 */
#include "Meetings/Questions/MeetingAnswerValidation.h"

#include "Core/Locale/DateFormatting.h"
#include "Core/Text/Graphemes.h"
#include "Core/Text/UnicodeRegex.h"
#include "Meetings/Notes/MeetingNotesEvidence.h"
#include "Meetings/Questions/MeetingQuestionTerms.h"
#include "Meetings/Transcript/TranscriptTokenizer.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>

namespace korvel::MeetingAnswerValidation {

namespace {

constexpr qsizetype kTitleCharacters = 80;
// Measured on the quote's words joined by spaces, so punctuation the tokenizer drops does not
// count.
constexpr qsizetype kMinimumQuoteCharacters = 3;
// A quote that matches only in part needs a run of at least this many words that is also at least
// kPartialQuoteShare of the quote.
constexpr qsizetype kMinimumPartialRun = 5;
constexpr double kPartialQuoteShare = 0.6;
// Limits for citing a passage without a quote: the answer must bring this many terms the question
// lacks, and one passage must hold at least kMinimumOverlap of them.
constexpr qsizetype kMinimumNewTerms = 2;
constexpr double kMinimumOverlap = 0.6;

// "[2]", "per notes [1, 3]", "as noted in passage [2–4])", with what leads into them.
const QRegularExpression& bracketCitations()
{
    // The brackets must hold numbers, so "[sic]" stays. "We ship Friday, as noted in passages
    // [2–4]." becomes "We ship Friday.", because the comma and the leading words are part of the
    // match.
    static const QRegularExpression pattern = unicodeRegex(
        QString::fromUtf8(
            R"re(\s*[,;(]?\s*(?:as (?:outlined|detailed|noted|described|shown|stated|mentioned|discussed|seen|listed)\s+)?)re"
            R"re((?:(?:based on|according to|per|see|from|as noted in|as stated in|in|on|and|through|via|by|with)\s+)?)re"
            R"re((?:the\s+)?(?:notes?|decisions?|points?|lines?|passages?)?\s*\[\d+(?:\s*[,–-]\s*\d+)*\]\)?)re"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// "(3)", "(notes 3, 4)", "(passages 1–3)".
const QRegularExpression& parenthesisedCitations()
{
    static const QRegularExpression pattern = unicodeRegex(
        QString::fromUtf8(R"re(\s*\((?:(?:notes?|points?|lines?|passages?|decisions?)\s*)?\d+(?:\s*[,–-]\s*\d+)*\))re"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Closes the gap that a removed citation can leave, as in "Friday ." to "Friday.".
const QRegularExpression& spaceBeforePunctuation()
{
    static const QRegularExpression pattern = unicodeRegex(QStringLiteral(R"re(\s+([.,;:!?]))re"));
    return pattern;
}

// Phrases of an answer that says the passages hold nothing, on whole folded words: "the
// Reno information session" and "unable tomorrow" are answers.
const QRegularExpression& declinePhrases()
{
    static const QRegularExpression pattern = unicodeRegex(QStringLiteral(
        R"re(\b(?:not (?:mentioned|covered|discussed|specified|stated|included)|no (?:information|mention|details?)|)re"
        R"re((?:do|does|did)n't (?:say|mention|cover)|cannot (?:find|tell)|can't (?:find|tell)|unable to)\b)re"));
    return pattern;
}

const QRegularExpression& lineBreaks()
{
    static const QRegularExpression pattern = unicodeRegex(QStringLiteral("[\\n\\r\\x{0B}\\f\\x{85}\\x{2028}\\x{2029}]+"));
    return pattern;
}

// As a set, a term repeated in the text counts once in the shares computed from it.
QSet<QString> termSet(const QString& text)
{
    const QStringList list = MeetingQuestionRetrieval::terms(text);
    return QSet<QString>(list.cbegin(), list.cend());
}

// The passage with number `number` (from 1), or null when the number is outside the list.
const MeetingQuestionPassage* numbered(const QList<MeetingQuestionPassage>& passages, int number)
{
    // Points into `passages`, so it is valid only while that list lives unchanged.
    return number >= 1 && number <= passages.size() ? &passages[number - 1] : nullptr;
}

} // namespace

QString unansweredText()
{
    // Translated once, on the first call; a later change of language does not alter it.
    static const QString text =
        QCoreApplication::translate("MeetingQuestionAnswerer", "Your saved meetings don't seem to cover that.");
    return text;
}

MeetingAnswer unansweredAnswer() { return MeetingAnswer{unansweredText(), {}, true}; }

QString source(const MeetingQuestionPassage& passage)
{
    // Line breaks become single spaces before the cut, so the title takes one line and the limit
    // applies to the joined text.
    const QString title =
        graphemePrefix(passage.meetingTitle.split(lineBreaks(), Qt::SkipEmptyParts).join(u' '), kTitleCharacters);
    // For an action the speaker is replaced, by "action item" alone or with its owner when there
    // is one.
    QString who = passage.speaker;
    if (passage.kind == MeetingQuestionPassage::Kind::action) {
        who = QStringLiteral("action item");
        if (passage.owner)
            who += QStringLiteral(" owned by ") + *passage.owner;
    }
    return title + u", "_qs + formatDate(passage.date, DateStyle::mediumStyle, DateStyle::none) + u", "_qs + who;
}

QString cleanedAnswer(const QString& answer)
{
    QString text = answer;
    // Citations go first, since removing them can leave the spaces that the replacement below
    // closes up.
    text.remove(bracketCitations());
    text.remove(parenthesisedCitations());
    text.replace(spaceBeforePunctuation(), QStringLiteral("\\1"));
    return text.trimmed();
}

bool declines(const QString& answer)
{
    // The patterns expect folded words one space apart, which joining the tokens provides.
    // Cleaning first keeps a citation from splitting a phrase, as in "not [2] mentioned".
    return containsMatch(MeetingTranscriptText::tokens(cleanedAnswer(answer)).join(u' '), declinePhrases());
}

bool quoteMatches(const QString& quote, const QString& text)
{
    const QStringList quoteTokens = MeetingTranscriptText::tokens(quote);
    // Also turns away an empty quote, which would otherwise count as fully matched with a run of
    // 0.
    if (quoteTokens.join(u' ').size() < kMinimumQuoteCharacters)
        return false;
    const QStringList textTokens = MeetingTranscriptText::tokens(text);
    if (textTokens.isEmpty())
        return false;
    // Longest run of consecutive quote words found as consecutive words of the text.
    const std::optional<MeetingNotesPipeline::IndexRange> run =
        MeetingNotesPipeline::longestRun(quoteTokens, textTokens);
    const qsizetype longest = run ? run->count() : 0;
    // A quote of four words must match whole. One of ten words needs a run of 6, as 10 × 0.6 = 6;
    // a run of 5 is long enough in itself but too small a share.
    return longest == quoteTokens.size()
        || (longest >= kMinimumPartialRun && double(quoteTokens.size()) * kPartialQuoteShare <= double(longest));
}

double overlap(const QSet<QString>& terms, const MeetingQuestionPassage& passage)
{
    const QSet<QString> found = termSet(passage.text + u' ' + passage.meetingTitle);
    // Title words count as well as the passage's text. With 3 of 5 terms found the share is 0.6,
    // just enough for validated(); with no terms the divisor of 1 makes it 0.
    const qsizetype shared = std::count_if(terms.cbegin(), terms.cend(), [&](const QString& term) { return found.contains(term); });
    return double(shared) / double(std::max<qsizetype>(terms.size(), 1));
}

MeetingAnswer validated(const QList<MeetingAnswerEvidence>& evidence, const QString& answer,
                        const QList<MeetingQuestionPassage>& passages, const QString& question)
{
    QList<MeetingQuestionPassage> citations;
    for (const MeetingAnswerEvidence& item : evidence) {
        const MeetingQuestionPassage* passage = numbered(passages, item.passage);
        // Skips numbers outside the list, quotes the passage does not contain, and passages
        // already cited, so two good quotes from one passage give one citation.
        if (!passage || !quoteMatches(item.quote, passage->text) || citations.contains(*passage))
            continue;
        citations.append(*passage);
    }
    const QString text = cleanedAnswer(answer);
    const bool declined = declines(text);
    // Only for a reply without any evidence. If it gave quotes and none matched, shared words do
    // not rescue it.
    if (evidence.isEmpty() && !declined) {
        // Words taken over from the question say nothing about where the answer came from.
        const QSet<QString> newTerms = termSet(text).subtract(termSet(question));
        if (newTerms.size() >= kMinimumNewTerms && !passages.isEmpty()) {
            const MeetingQuestionPassage* best = nullptr;
            double bestShare = -1;
            for (const MeetingQuestionPassage& passage : passages) {
                const double share = overlap(newTerms, passage);
                // Starting from -1, the first passage is always taken, so `best` is set by the end
                // of the loop. On a tie the earlier passage stays.
                if (share > bestShare) {
                    best = &passage;
                    bestShare = share;
                }
            }
            if (bestShare >= kMinimumOverlap)
                citations = {*best};
        }
    }
    // A declining answer loses even citations whose quotes matched, so an unanswered result never
    // carries any.
    if (citations.isEmpty() || text.isEmpty() || declined)
        return unansweredAnswer();
    return MeetingAnswer{text, citations, false};
}

QList<MeetingAnswerQuote> supportingQuotes(const QList<MeetingAnswerEvidence>& evidence,
                                           const QList<MeetingQuestionPassage>& citations,
                                           const QList<MeetingQuestionPassage>& passages)
{
    QList<MeetingAnswerQuote> quotes;
    for (const MeetingQuestionPassage& citation : citations) {
        // The whole passage stands in when no quote matches, as for a citation found through
        // shared words. Otherwise the first matching quote is used, and the result keeps one entry
        // per citation in the same order.
        QString quote = citation.text;
        for (const MeetingAnswerEvidence& item : evidence) {
            const MeetingQuestionPassage* passage = numbered(passages, item.passage);
            if (passage && *passage == citation && quoteMatches(item.quote, citation.text)) {
                quote = item.quote;
                break;
            }
        }
        quotes.append(MeetingAnswerQuote{citation, quote});
    }
    return quotes;
}

QList<int> confirmedPositions(const QList<int>& supporting, qsizetype quoteCount)
{
    QList<int> positions;
    for (const int number : supporting) {
        // Drops numbers out of range and repeats, keeping the order given: 2, 2, 5, 1 with three
        // quotes gives positions 1, 0.
        if (number >= 1 && number <= quoteCount && !positions.contains(number - 1))
            positions.append(number - 1);
    }
    return positions;
}

} // namespace korvel::MeetingAnswerValidation
