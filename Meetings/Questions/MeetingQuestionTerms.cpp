/*
 * Cuts text into the terms by which questions and passages are compared. terms() takes tokens from
 * the transcript tokenizer and passes them to a TermWriter, which keeps words, splits CJK
 * stretches into overlapping pairs and leaves out stopwords. fiveCharacterStem() shortens a
 * finished term for looser matching. Since terms are compared as strings, both sides must be cut
 * by the same rules, and a change here alters what a question finds.
 */
#include "Meetings/Questions/MeetingQuestionTerms.h"

#include "Core/Text/Graphemes.h"
#include "Core/Text/UnicodeProperties.h"
#include "Meetings/Transcript/TranscriptCleanup.h"
#include "Meetings/Transcript/TranscriptTokenizer.h"

#include <QList>
#include <QStringView>

namespace korvel::MeetingQuestionRetrieval {

namespace {

constexpr qsizetype kStemLength = 5; // characters

// Takes a whole code point, not a UTF-16 unit: the last range lies above 0xFFFF, and half of a
// surrogate pair falls in none of the ranges.
bool isCjk(char32_t c)
{
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3130 && c <= 0x318F)
        || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF)
        || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF66 && c <= 0xFF9F)
        || (c >= 0x20000 && c <= 0x2FFFF);
}

bool containsCjk(QStringView text)
{
    bool found = false;
    // The result is overwritten at each code point, so the walk has to end at the first hit;
    // otherwise a later Latin letter would undo it.
    forEachCodePoint(text, [&](char32_t codePoint) {
        found = isCjk(codePoint);
        return !found;
    });
    return found;
}

// Characters are graphemes here: "e" followed by a combining accent has two units but is one
// character, so it fails. The unit test is the quick way out for plain text.
bool hasAtLeastTwoCharacters(QStringView word)
{
    if (word.size() < 2)
        return false;
    return eachUnitIsACharacter(word) || firstGraphemeLength(word) < word.size();
}

// Holds no state between tokens, so a pair never spans two of them. The list passed in must
// outlive the writer.
class TermWriter {
public:
    explicit TermWriter(QStringList& out) : m_out(out) {}

    // The terms of one token: its stretches of other characters as words, its CJK runs as
    // character pairs.
    void add(QStringView token)
    {
        if (!containsCjk(token)) { // the whole token is one word
            keepWord(token);
            return;
        }
        // A negative start means that no word is open; wordEnd is read only while one is.
        qsizetype wordStart = -1;
        qsizetype wordEnd = -1;
        QList<QStringView> run;
        const auto flushWord = [&] {
            if (wordStart >= 0)
                keepWord(token.mid(wordStart, wordEnd - wordStart));
            wordStart = -1;
        };
        // A run of n characters gives n − 1 pairs: "会議室" becomes "会議" and "議室". An empty run gives
        // nothing, as the loop starts at 1.
        const auto flushRun = [&] {
            if (run.size() == 1)
                keep(run.front().toString());
            for (qsizetype i = 1; i < run.size(); ++i)
                keep(run[i - 1].toString().append(run[i]));
            run.clear();
        };
        // In "q3会議室" the word opens at offset 0 and ends at 2; the first CJK character flushes
        // "q3", and the run is flushed after the walk.
        forEachGrapheme(token, [&](QStringView character, qsizetype offset) {
            if (isCjk(firstCodePoint(character))) {
                flushWord();
                run.append(character);
            } else {
                flushRun();
                if (wordStart < 0)
                    wordStart = offset;
                wordEnd = offset + character.size();
            }
            return true;
        });
        // At most one of the two is still pending, since each branch above flushes the other kind.
        flushRun();
        flushWord();
    }

private:
    // The length rule applies to words alone; a lone CJK character goes straight to keep().
    void keepWord(QStringView word)
    {
        if (hasAtLeastTwoCharacters(word))
            keep(word.toString());
    }
    void keep(QString term)
    {
        if (!stopwords().contains(term))
            m_out.append(std::move(term));
    }

    QStringList& m_out;
};

} // namespace

QStringList terms(const QString& text)
{
    const MeetingTranscriptText::TokenViews tokens = MeetingTranscriptText::tokenViews(text);
    QStringList out;
    out.reserve(qsizetype(tokens.words.size())); // stopwords aside, a term per token
    TermWriter writer(out);
    for (const QStringView token : tokens.words)
        writer.add(token);
    return out;
}

const QSet<QString>& stopwords()
{
    // A local static is initialized once even when several threads arrive together. Lookups are
    // exact, so an entry must have the folded form that the tokenizer yields.
    static const QSet<QString> words = [] {
        // Each word once, under the first language that has it.
        static const char* const list[] = {
            // English
            "a", "an", "the", "and", "or", "but", "of", "to", "in", "on", "at", "for", "with", "by", "from", "about",
            "as", "into", "is", "are", "was", "were", "be", "been", "being", "do", "does", "did", "have", "has", "had",
            "will", "would", "can", "could", "should", "shall", "may", "might", "must", "i", "me", "my", "we", "us",
            "our", "you", "your", "he", "him", "his", "she", "her", "it", "its", "they", "them", "their", "this",
            "that", "these", "those", "what", "which", "who", "whom", "when", "where", "why", "how", "there", "here",
            "any", "all", "some", "so", "if", "then", "than", "not", "no", "yes", "just", "also", "again", "ever",
            "tell", "say", "said", "know", "get", "got", "last", "meeting", "meetings",
            // Danish and Norwegian
            "og", "er", "en", "et", "den", "det", "de", "der", "som", "på", "pa", "til", "med", "af", "jeg", "vi",
            "du", "han", "hun", "hvad", "hvem", "hvornår", "hvornar", "hvordan", "hvorfor", "om", "har", "var",
            "blev", "skal", "vil", "kan", "ikke", "møde", "mode", "mødet", "modet",
            // German
            "die", "das", "und", "oder", "ist", "sind", "war", "wir", "ihr", "sie", "es", "ein", "eine", "zu", "mit",
            "von", "wer", "wann", "wie", "warum", "nicht", "auf", "für", "fur",
            // French
            "le", "la", "les", "un", "une", "des", "ou", "est", "sont", "nous", "vous", "il", "elle", "que", "qui",
            "quoi", "quand", "comment", "pourquoi", "pas", "pour", "dans", "sur", "avec",
            // Spanish
            "el", "los", "las", "y", "o", "son", "quien", "quién", "cuando", "cuándo", "como", "cómo", "por", "para",
            "con", "del",
            // Dutch
            "het", "een", "wat", "wanneer", "hoe", "waarom", "niet", "van", "op",
            // Swedish
            "och", "att", "vad", "vem", "när", "nar", "hur", "inte",
            // Chinese
            "什么", "什麼", "时候", "時候", "我们", "我們", "你们", "你們", "他们", "他們", "这个", "這個", "那个",
            "那個", "是不", "不是", "可以", "怎么", "怎麼", "哪天", "谁来", "誰來", "由谁", "由誰", "的是", "了吗",
            "了嗎",
            // Japanese
            "です", "ます", "まし", "した", "して", "って", "ので", "から", "すか", "でし", "ょう", "しょ", "いつ",
            "誰が", "ません",
            // Korean
            "니다", "습니", "있는", "하는", "나요", "언제", "누가", "인가", "건가"};
        QSet<QString> set;
        set.reserve(std::size(list));
        for (const char* word : list)
            set.insert(QString::fromUtf8(word));
        return set;
    }();
    return words;
}

QString fiveCharacterStem(const QString& term)
{
    // Five units can't hold more than five characters, so short terms return at once. Numbers stay
    // whole because a cut would merge "project12" and "project13" into "proje".
    if (term.size() <= kStemLength || containsNumericValue(term))
        return term;
    // The result is a prefix of the term in both cases, which MeetingTermIndex relies on.
    return eachUnitIsACharacter(term) ? term.left(kStemLength) : graphemePrefix(term, kStemLength);
}

} // namespace korvel::MeetingQuestionRetrieval
