/*
 * Recognises promises, acceptances, requests, decisions and dismissals in meeting text by regular
 * expressions, and supplies the language's name, headings and quotation marks. Text is first
 * folded to a matching key, then tested against patterns joined from the English phrases and those
 * added for the language. The patterns are compiled once, on first use, and shared read-only by
 * all objects of the class. Two views of a locale identifier are used: the bare language code
 * selects patterns, while names, headings and quotation marks use a key that tells the two Chinese
 * scripts apart.
 */
#include "Meetings/Notes/MeetingCommitmentLanguage.h"

#include "Core/Locale/LanguageDisplayName.h"
#include "Core/Text/TextFolding.h"
#include "Core/Text/Trimming.h"
#include "Core/Text/UnicodeRegex.h"
#include "Meetings/Notes/MeetingCommitmentWords.h"

#include <QHash>

#include <optional>
#include <unordered_map>
#include <utility>

namespace korvel {

QString meetingMatchingKey(const QString& text)
{
    QString key = foldedCaseDiacriticsAndWidth(text);
    key.replace(QChar(0x2019), QLatin1Char('\''));
    return key;
}

// m_expression is built from m_source, because the parameter has already been moved from. The
// class must therefore declare m_source first, as members are initialised in that order.
MeetingTextPattern::MeetingTextPattern(QString source)
    : m_source(std::move(source)), m_expression(unicodeRegex(m_source))
{
    m_expression.optimize(); // compiled here, so that matching only reads it, from any thread
}

bool MeetingTextPattern::matches(const QString& text) const { return matchesKey(meetingMatchingKey(text)); }

// Expects text already passed through meetingMatchingKey and does not fold it again. This lets a
// caller test several patterns against one key.
bool MeetingTextPattern::matchesKey(const QString& key) const { return containsMatch(key, m_expression); }

// One language's compiled set, never changed after it is built. Only future can be empty, which
// marks a language without phrases of its own.
struct MeetingCommitmentLanguage::Patterns {
    MeetingTextPattern commitment;
    MeetingTextPattern acceptance;
    MeetingTextPattern request;
    std::optional<MeetingTextPattern> future;
    MeetingTextPattern decision;
    MeetingTextPattern dismissal;
};

namespace {

// Opens a group that kWordEnd closes, so the two must be used together and the boundaries hold for
// each alternative. A phrase may not follow a letter, digit or apostrophe: "will" is not found in
// "goodwill".
constexpr QStringView kWordStart = uR"((?<![\p{L}\p{N}'])(?:)";
// Unlike the start, the end allows an apostrophe: a phrase "note" is found in "note's" but not in
// "notes".
constexpr QStringView kWordEnd = uR"()(?![\p{L}\p{N}]))";

// The phrases are joined unescaped, so each one is read as a regular expression and may hold its
// own alternatives. A null list leaves English alone.
QString wordPattern(const QStringList& english, const QStringList* added)
{
    return kWordStart.toString() + (added ? english + *added : english).join(QLatin1Char('|')) + kWordEnd.toString();
}

// Here phrases are taken literally, and only at the start of the text: a phrase "ok" accepts "ok,
// tomorrow" but neither "okay" nor "that is ok". kWordEnd closes the group opened after the
// anchor.
QString acceptancePattern(const QStringList& english, const QStringList* added)
{
    QStringList escaped;
    for (const QString& phrase : added ? english + *added : english)
        escaped.append(QRegularExpression::escape(phrase));
    return QStringLiteral("^(?:") + escaped.join(QLatin1Char('|')) + kWordEnd.toString();
}

std::shared_ptr<const MeetingCommitmentLanguage::Patterns> compiled(const MeetingCommitmentWords* added,
                                                                    bool withFuture)
{
    const MeetingCommitmentWords& en = englishCommitmentWords();
    std::optional<MeetingTextPattern> future;
    if (withFuture)
        future.emplace(wordPattern(en.future, added ? &added->future : nullptr));
    return std::make_shared<const MeetingCommitmentLanguage::Patterns>(MeetingCommitmentLanguage::Patterns{
        MeetingTextPattern(wordPattern(en.commitment, added ? &added->commitment : nullptr)),
        MeetingTextPattern(acceptancePattern(en.acceptance, added ? &added->acceptance : nullptr)),
        MeetingTextPattern(wordPattern(en.request, added ? &added->request : nullptr)),
        std::move(future),
        MeetingTextPattern(wordPattern(en.decision, added ? &added->decision : nullptr)),
        MeetingTextPattern(wordPattern(en.dismissal, added ? &added->dismissal : nullptr)),
    });
}

// The compiled patterns of a language code, built on first use and shared by every notes run.
std::shared_ptr<const MeetingCommitmentLanguage::Patterns> patternsFor(const QString& code)
{
    // The first call compiles the patterns of every listed language, not just the one asked for.
    // Initialisation of a static local is thread-safe and the catalogue is const afterwards, so
    // later calls need no lock.
    struct Catalogue {
        std::shared_ptr<const MeetingCommitmentLanguage::Patterns> english = compiled(nullptr, true);
        std::shared_ptr<const MeetingCommitmentLanguage::Patterns> englishWithoutFuture = compiled(nullptr, false);
        std::unordered_map<const MeetingCommitmentWords*, std::shared_ptr<const MeetingCommitmentLanguage::Patterns>>
            added;
        Catalogue()
        {
            for (const MeetingCommitmentWords* words : addedCommitmentWordsByCode()) {
                // The map is keyed by the address of the word table, so codes that share one table
                // also share one compiled set.
                if (!added.contains(words))
                    added.emplace(words, compiled(words, true));
            }
        }
    };
    static const Catalogue catalogue;
    if (code == u"en")
        return catalogue.english;
    // The map's at throws for an unknown table, so addedCommitmentWords may only return tables
    // that addedCommitmentWordsByCode lists too.
    if (const MeetingCommitmentWords* words = addedCommitmentWords(code))
        return catalogue.added.at(words);
    // Other languages are still tested against the English phrases, but the missing future pattern
    // tells promises that it cannot judge them.
    return catalogue.englishWithoutFuture;
}

// The lower-cased pieces of an identifier cut at "_" and "-", empty ones dropped.
QStringList identifierPieces(const QString& localeIdentifier)
{
    return localeIdentifier.toLower()
        .replace(QLatin1Char('_'), QLatin1Char('-'))
        .split(QLatin1Char('-'), Qt::SkipEmptyParts);
}

// "de_AT" gives "de", and an empty identifier gives an empty code, which later takes the path for
// unlisted languages.
QString firstCodePiece(const QString& localeIdentifier)
{
    const QStringList pieces = identifierPieces(localeIdentifier);
    return pieces.isEmpty() ? QString() : pieces.first();
}

// The key of the name, heading and quotation-mark tables: the language code, with
// Chinese told apart by script (or, failing that, by region).
QString languageKey(const QString& localeIdentifier)
{
    const QStringList pieces = identifierPieces(localeIdentifier);
    if (pieces.isEmpty())
        return {};
    if (pieces.first() != u"zh")
        return pieces.first();
    // The script is tested before the region because it is the more exact: "zh_Hans_HK" is
    // simplified although "hk" alone would mean traditional. "zh_TW" has no script and becomes
    // "zh-hant"; plain "zh" falls through to "zh-hans".
    if (pieces.contains(u"hant"_qs))
        return QStringLiteral("zh-hant");
    if (pieces.contains(u"hans"_qs))
        return QStringLiteral("zh-hans");
    for (const char* region : {"tw", "hk", "mo"}) {
        if (pieces.contains(QString::fromLatin1(region)))
            return QStringLiteral("zh-hant");
    }
    return QStringLiteral("zh-hans");
}

// Two parts joined: the trailing look-ahead belongs to "that"/"this" only.
constexpr QStringView kPointsBackWords = uR"((?<![\p{L}'])(?:it|them|those|these|him|her|both)(?![\p{L}'])|(?:on|in|over) there(?![\p{L}])|(?<![\p{L}'])(?:that|this))";
// "that" and "this" count only when they stand alone: "do that tomorrow" points back, "that
// report" does not. The check for a following letter keeps "for" from matching in "this form".
constexpr QStringView kPointsBackFollowers = uR"((?=\s*(?:$|[.,!?;]|(?:to|over|done|for|by|now|today|tomorrow|tonight|this|next|after|in|out|up|back|with|on|off|through|around|again|first|right)(?![\p{L}]))))";

} // namespace

MeetingCommitmentLanguage::MeetingCommitmentLanguage(const QString& localeIdentifier)
    : m_code(firstCodePiece(localeIdentifier))
{
    m_patterns = patternsFor(m_code);
}

const MeetingTextPattern& MeetingCommitmentLanguage::commitment() const { return m_patterns->commitment; }
const MeetingTextPattern& MeetingCommitmentLanguage::acceptance() const { return m_patterns->acceptance; }
const MeetingTextPattern& MeetingCommitmentLanguage::request() const { return m_patterns->request; }
// Null when the language has no phrases of its own. Otherwise the pointer leads into the shared
// set, so it must not be deleted.
const MeetingTextPattern* MeetingCommitmentLanguage::future() const
{
    return m_patterns->future ? &*m_patterns->future : nullptr;
}
const MeetingTextPattern& MeetingCommitmentLanguage::decision() const { return m_patterns->decision; }
const MeetingTextPattern& MeetingCommitmentLanguage::dismissal() const { return m_patterns->dismissal; }

// The acceptance pattern is anchored at the start, so a leading quotation mark or space would
// defeat it; trimming the key first prevents that.
bool MeetingCommitmentLanguage::acknowledges(const QString& text) const
{
    return acceptance().matchesKey(trimmedWhere(meetingMatchingKey(text), isWhitespaceOrPunctuation));
}

// Without a future pattern the answer is true, so that text in a language the phrases do not cover
// is not ruled out. Callers must not read true there as a promise found.
bool MeetingCommitmentLanguage::promises(const QString& text) const
{
    const MeetingTextPattern* futurePattern = future();
    if (!futurePattern)
        return true;
    const QString key = meetingMatchingKey(text);
    return commitment().matchesKey(key) || futurePattern->matchesKey(key);
}

bool MeetingCommitmentLanguage::pointsBack(const QString& text) const
{
    // The words are English only, so other languages get false, the opposite default to promises.
    if (m_code != u"en")
        return false;
    static const MeetingTextPattern pattern(kPointsBackWords.toString() + kPointsBackFollowers.toString());
    return pattern.matches(text);
}

// Common words of several languages in one set, built on first use. Lookup is exact and the
// entries are lower-case, so a word has to be lower-cased before it is looked up.
const QSet<QString>& MeetingCommitmentLanguage::stopwords()
{
    static const QSet<QString> words = [] {
        const char* const list[] = {
            "the",  "and",   "for",   "with",  "that",  "this",   "from",  "about", "into",  "our",  "your",
            "their", "his",  "her",   "its",   "are",   "was",    "were",  "will",  "would", "can",  "could",
            "should", "have", "has",  "had",   "not",   "but",    "all",   "any",   "out",   "over", "them",
            "they", "you",   "who",   "what",  "when",  "where",  "which", "how",   "why",   "there", "then",
            "than", "also",  "just",  "some",  "more",  "next",   "after", "before", "did",  "does", "get",
            "got",  "og",    "det",   "der",   "som",   "med",    "til",   "jeg",   "vil",   "skal", "kan",
            "har",  "ikke",  "den",   "und",   "die",   "das",    "mit",   "von",   "ich",   "wir",  "ist",
            "nicht", "ein",  "eine",  "les",   "des",   "une",    "est",   "pas",   "que",   "qui",  "pour",
            "avec", "dans",  "los",   "las",   "una",   "por",    "con",   "para",  "del",   "het",  "een",
            "van",  "niet",  "och",   "att",   "inte",
        };
        // The entries are read as Latin-1, which suits them because all are plain ASCII. An
        // accented word in a UTF-8 source would be stored garbled.
        QSet<QString> set;
        for (const char* word : list)
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    return words;
}

// Gives the language's name in English. Chinese is settled first because its keys carry a script,
// and a key without a known name gets a general phrase that still fits into a sentence.
QString MeetingCommitmentLanguage::name(const QString& localeIdentifier)
{
    const QString key = languageKey(localeIdentifier);
    if (key == u"zh-hans")
        return QStringLiteral("Simplified Chinese");
    if (key == u"zh-hant")
        return QStringLiteral("Traditional Chinese");
    return englishLanguageDisplayName(key).value_or(QStringLiteral("the transcript's language"));
}

QString MeetingCommitmentLanguage::localized(Phrase phrase, const QString& localeIdentifier)
{
    // Each row holds the heading for marked moments first and the one for notes second. English
    // has no row, since it shares the fallback below with unlisted languages.
    static const QHash<QString, std::pair<QString, QString>> headings{
        {u"da"_qs, {u"Markerede øjeblikke"_qs, u"Noter"_qs}},
        {u"de"_qs, {u"Markierte Momente"_qs, u"Notizen"_qs}},
        {u"fr"_qs, {u"Moments marqués"_qs, u"Notes"_qs}},
        {u"es"_qs, {u"Momentos marcados"_qs, u"Notas"_qs}},
        {u"nl"_qs, {u"Gemarkeerde momenten"_qs, u"Notities"_qs}},
        {u"sv"_qs, {u"Markerade ögonblick"_qs, u"Anteckningar"_qs}},
        {u"nb"_qs, {u"Markerte øyeblikk"_qs, u"Notater"_qs}},
        {u"nn"_qs, {u"Markerte augneblikk"_qs, u"Notat"_qs}},
        {u"no"_qs, {u"Markerte øyeblikk"_qs, u"Notater"_qs}},
        {u"it"_qs, {u"Momenti segnati"_qs, u"Note"_qs}},
        {u"pt"_qs, {u"Momentos marcados"_qs, u"Notas"_qs}},
        {u"tr"_qs, {u"İşaretlenen anlar"_qs, u"Notlar"_qs}},
        {u"vi"_qs, {u"Thời điểm đã đánh dấu"_qs, u"Ghi chú"_qs}},
        {u"ja"_qs, {u"マークした時点"_qs, u"メモ"_qs}},
        {u"ko"_qs, {u"표시한 지점"_qs, u"메모"_qs}},
        {u"zh-hans"_qs, {u"标记的时刻"_qs, u"纪要"_qs}},
        {u"zh-hant"_qs, {u"標記的時刻"_qs, u"記錄"_qs}},
    };
    // The language key drops the region, so "pt-BR" finds the row "pt", whereas Chinese needs one
    // of its two script keys.
    const auto row = headings.constFind(languageKey(localeIdentifier));
    const bool moments = phrase == Phrase::markedMoments;
    if (row == headings.constEnd())
        return moments ? QStringLiteral("Marked moments") : QStringLiteral("Notes");
    return moments ? row->first : row->second;
}

// Puts the language's quotation marks around the text and leaves marks inside it unchanged.
// Languages without a case of their own, Simplified Chinese among them, get the curly double
// marks.
QString MeetingCommitmentLanguage::quoted(const QString& text, const QString& localeIdentifier)
{
    const QString key = languageKey(localeIdentifier);
    if (key == u"ja" || key == u"zh-hant")
        return u"「"_qs + text + u"」"_qs;
    if (key == u"de")
        return u"„"_qs + text + u"“"_qs;
    if (key == u"fr")
        return u"« "_qs + text + u" »"_qs;
    return u"“"_qs + text + u"”"_qs;
}

} // namespace korvel
