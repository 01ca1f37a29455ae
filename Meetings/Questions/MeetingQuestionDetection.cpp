/*
 * Judges from characters and words alone whether text reads as a question. looksLikeQuestion()
 * trims and composes the text and lets a closing question mark decide. Without one, text
 * containing kana, CJK ideographs or Hangul goes to a substring test, and other text is split into
 * words and compared with tables. The tables are function-local statics, built on first use and
 * only read afterwards.
 */
#include "Meetings/Questions/MeetingQuestionDetection.h"

#include "Core/Text/CanonicalEquivalence.h"
#include "Core/Text/Graphemes.h"
#include "Core/Text/UnicodeProperties.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <initializer_list>

namespace korvel::MeetingQuestionDetection {

namespace {

constexpr qsizetype kShortestMarkedQuestion = 4;   // characters, the mark included
constexpr qsizetype kShortestUnspacedQuestion = 4; // characters
constexpr qsizetype kFewestWords = 3;
constexpr QStringView kEstCe = u"est-ce"; // French "est-ce que …"

// Lookups are exact, so entries for spaced languages must be lowercase and composed, like the text
// they are compared with.
QSet<QString> setOf(std::initializer_list<const char*> words)
{
    QSet<QString> set;
    set.reserve(qsizetype(words.size()));
    for (const char* word : words)
        set.insert(QString::fromUtf8(word));
    return set;
}

// A list and not a set, because each entry is searched for inside the text instead of being looked
// up as a word.
const QStringList& cjkQuestionWords()
{
    static const QStringList words = [] {
        QStringList list;
        for (const char* word : {// Japanese
                                 "何", "誰", "いつ", "どこ", "なぜ", "どう", "どの",
                                 // Chinese
                                 "什么", "什麼", "谁", "哪", "为什么", "為什麼", "怎么", "怎麼", "几", "幾",
                                 // Korean
                                 "누가", "언제", "어디", "왜", "어떻게", "무엇", "뭐", "몇"})
            list.append(QString::fromUtf8(word));
        return list;
    }();
    return words;
}

// Compared with the first word only, whatever the language of the rest. Phrases are covered by
// their first word: "por qué" is found through "por".
const QSet<QString>& questionWords()
{
    // Each word once, under the first language that has it.
    static const QSet<QString> words = setOf({
        // English
        "what", "who", "when", "where", "why", "how", "which", "did", "does", "do", "is", "are", "was", "were", "can",
        "should",
        // German
        "wer", "wann", "wo", "warum", "wie", "welche", "welcher", "welches", "wieso", "hat", "haben", "gibt",
        // French
        "qui", "que", "quoi", "quand", "où", "pourquoi", "comment", "quel", "quelle", "quels", "quelles",
        // Spanish
        "qué", "quién", "quiénes", "cuándo", "dónde", "por", "cómo", "cuál", "cuáles", "cuánto",
        // Italian
        "chi", "cosa", "quando", "dove", "perché", "come", "quale", "quali", "quanto",
        // Portuguese
        "quem", "onde", "como", "qual", "quais",
        // Dutch
        "wat", "wanneer", "waar", "waarom", "hoe", "welke", "welk",
        // Danish and Norwegian
        "hvem", "hvad", "hva", "hvornår", "når", "hvor", "hvorfor", "hvordan", "hvilken", "hvilke", "hvilket",
        // Swedish
        "vem", "vad", "när", "var", "varför", "hur", "vilken", "vilka", "vilket",
        // Turkish
        "ne", "kim", "nerede", "neden", "niçin", "nasıl", "hangi", "kaç",
        // Vietnamese
        "ai", "gì", "sao", "nào", "đâu", "bao"});
    return words;
}

// Counted only as the last word, because "không", for one, also means "not" inside a plain
// statement.
const QSet<QString>& vietnameseFinalQuestionWords()
{
    static const QSet<QString> words = setOf({"gì", "nào", "đâu", "không", "chưa", "sao", "ai"});
    return words;
}

// The particle is written as a word of its own and need not come last, so it is looked for at
// every position.
const QSet<QString>& turkishQuestionParticles()
{
    static const QSet<QString> words = setOf({"mı", "mi", "mu", "mü", "mısın", "misin", "musun", "müsün"});
    return words;
}

// Hiragana and katakana, the main block of CJK ideographs, and Hangul syllables. Korean does use
// spaces, but its endings attach to words, which suits a substring search better than whole words.
bool isUnspacedScript(char32_t c)
{
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF);
}

bool containsUnspacedScript(QStringView text)
{
    bool found = false;
    forEachCodePoint(text, [&](char32_t codePoint) {
        found = isUnspacedScript(codePoint);
        return !found;
    });
    return found;
}

// Pieces between white space and punctuation; the hyphen stays inside a word.
QStringList words(const QString& text)
{
    QStringList out;
    QString word;
    forEachGrapheme(text, [&](QStringView character, qsizetype) {
        // The first code point decides for the whole grapheme. An apostrophe separates, so
        // "where's the plan" gives where, s, the, plan, and the question word still matches.
        const char32_t first = firstCodePoint(character);
        if (isWhiteSpace(first) || (isPunctuation(first) && character != u"-")) {
            // The exchange leaves `word` empty, so a run of separators adds no empty entries.
            if (!word.isEmpty())
                out.append(std::exchange(word, QString()));
        } else {
            word += character;
        }
        return true;
    });
    if (!word.isEmpty())
        out.append(word);
    return out;
}

// "会議はいつ" has five characters and ends in no particle, but it contains "いつ" and so passes.
bool unspacedTextLooksLikeQuestion(const QStringList& characters, const QString& text)
{
    if (characters.size() < kShortestUnspacedQuestion)
        return false;
    static const QSet<QString> finalParticles = setOf({"か", "吗", "呢", "嗎", "까"});
    if (finalParticles.contains(characters.last()))
        return true;
    const QStringList& questionWordList = cjkQuestionWords();
    return std::any_of(questionWordList.cbegin(), questionWordList.cend(),
                       [&](const QString& word) { return text.contains(word); });
}

bool spacedTextLooksLikeQuestion(const QString& text)
{
    const QStringList list = words(lowercased(text));
    // Also guarantees that the accesses to list[0] and list[1] below are in range.
    if (list.size() < kFewestWords)
        return false;
    if (questionWords().contains(list.first()))
        return true;
    // A prefix test, because words() keeps hyphens and the first word may continue after "est-ce".
    if (graphemePrefix(list.first(), kEstCe.size()) == kEstCe)
        return true;
    // "o" alone is also an ordinary article, so both words are required.
    if (list[0] == u"o" && list[1] == u"que")
        return true;
    if (vietnameseFinalQuestionWords().contains(list.last()))
        return true;
    const QSet<QString>& particles = turkishQuestionParticles();
    return std::any_of(list.cbegin(), list.cend(), [&](const QString& word) { return particles.contains(word); });
}

} // namespace

bool looksLikeQuestion(const QString& text)
{
    // Composed, so that "où" typed with a combining accent still matches.
    const QString trimmed = composed(trimmedWhiteSpace(text).toString());
    const QStringList characters = graphemes(trimmed);
    if (characters.isEmpty())
        return false;
    static const QSet<QString> questionMarks = setOf({"?", "？", "؟"});
    // The mark settles the matter either way: "who?" has four characters and passes, while "ok?"
    // has three and fails without further tests.
    if (questionMarks.contains(characters.last()))
        return characters.size() >= kShortestMarkedQuestion;
    // One such character is enough to send mixed text this way, and the word tables are then not
    // consulted.
    if (containsUnspacedScript(trimmed))
        return unspacedTextLooksLikeQuestion(characters, trimmed);
    return spacedTextLooksLikeQuestion(trimmed);
}

} // namespace korvel::MeetingQuestionDetection
