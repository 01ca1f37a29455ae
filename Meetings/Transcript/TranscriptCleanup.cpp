/*
 * Removes hesitation fillers and stuttered repeats from recognised speech by running passes until
 * the text stops changing. cleaned() picks the language rules; for unspaced languages each pass
 * starts with regular expressions, and then every text goes through cleanPass(). That splits the
 * text into words, drops fillers, collapses repeats and joins the rest with single spaces. Words
 * mostly hold views into the pass's input text, so that text must outlive them; only changed
 * punctuation gets storage of its own.
 */
#include "Meetings/Transcript/TranscriptCleanup.h"

#include "Core/Text/Graphemes.h"
#include "Core/Text/UnicodeRegex.h"
#include "Meetings/Transcript/CleanupToken.h"
#include "Meetings/Transcript/TranscriptLanguage.h"

#include <algorithm>
#include <vector>

namespace korvel::MeetingTranscriptText {

namespace {

// Bounds the work when the text keeps changing from pass to pass.
constexpr int kMaximumPasses = 6;
constexpr qsizetype kLongestFiller = 6;     // characters
constexpr qsizetype kLongestRepeatPhrase = 4; // words

// "en_US" → "en", "zh-Hant-TW" → "zh"; no piece gives the empty code.
QString languageCode(const QString& localeIdentifier)
{
    const QString lower = localeIdentifier.toLower();
    for (const QStringView piece : QStringView(lower).tokenize(u'_')) {
        for (const QStringView part : piece.tokenize(u'-')) {
            if (!part.isEmpty())
                return part.toString();
        }
    }
    return {};
}

// Calls `visit(word)` with each whitespace-separated word of `text`.
template <typename Visit>
void forEachSpacedWord(QStringView text, Visit&& visit)
{
    qsizetype start = -1;
    // Runs one position past the end so that a word touching the end of the text is also closed
    // and visited.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || text[i].isSpace();
        if (space && start >= 0) {
            visit(text.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
}

// Part of a word: a view into the text being cleaned until it is changed, then a string of its own.
class Piece {
public:
    Piece() = default;
    explicit Piece(QStringView view) : m_view(view) {}

    QStringView view() const { return m_owned ? QStringView(m_text) : m_view; }
    QString& edit()
    {
        // Copies the viewed characters on the first edit only; from then on view() reads the copy.
        if (!m_owned) {
            m_text = m_view.toString();
            m_owned = true;
        }
        return m_text;
    }

private:
    QStringView m_view;
    QString m_text;
    bool m_owned = false;
};

// A token (see CleanupToken.h) whose parts are views into the text being cleaned.
struct Word {
    Piece lead;
    QStringView core; // never changes
    Piece trail;
    QString key;
    bool capitalize = false;

    Word(QStringView word, const std::optional<QLocale>& locale)
    {
        const CoreSpan span = coreSpan(word);
        // With no core the whole word is kept as lead and the key stays empty, which excludes it
        // from both filler and repeat matching.
        if (span.begin < 0) {
            lead = Piece(word);
            return;
        }
        lead = Piece(word.left(span.begin));
        core = word.mid(span.begin, span.end - span.begin);
        trail = Piece(word.mid(span.end));
        // A lower-case ASCII core serves as its own key when no locale applies. fromRawData() does
        // not copy, so such a key is valid only as long as the text being cleaned.
        key = !locale && isLowerCaseAscii(core) ? QString::fromRawData(core.data(), core.size())
                                                : comparisonKey(core, locale);
    }

    bool hasTerminal() const { return holdsTerminal(trail.view()); }
    bool hasDigits() const { return holdsDigits(core); }
    // As Token::rendered(), appended to `out`.
    void render(QString& out, const std::optional<QLocale>& locale) const
    {
        out.append(lead.view());
        if (capitalize && capitalizes(core))
            out.append(uppercasingFirstCharacter(core.toString(), locale));
        else
            out.append(core);
        out.append(trail.view());
    }

private:
    // No ASCII capital letter and nothing else.
    static bool isLowerCaseAscii(QStringView text)
    {
        return std::all_of(text.begin(), text.end(),
                           [](QChar c) { return c.unicode() < 0x80 && !(c >= u'A' && c <= u'Z'); });
    }
};

// Whether `key` holds a run of three equal characters, which squeezed() cuts.
bool needsSqueezing(const QString& key)
{
    // Comparing single UTF-16 units is only meaningful when each is a whole character; otherwise
    // squeezed() does the full walk.
    if (!eachUnitIsACharacter(key))
        return true;
    for (qsizetype i = 2; i < key.size(); ++i)
        if (key[i] == key[i - 1] && key[i] == key[i - 2])
            return true;
    return false;
}

// Cuts every run of one repeated character longer than 2 to 2: "ummmm" → "umm".
QString squeezed(const QString& key)
{
    if (!needsSqueezing(key))
        return key;
    QString result;
    result.reserve(key.size());
    QStringView previous;
    int run = 0;
    forEachGrapheme(key, [&](QStringView character, qsizetype) {
        run = character == previous ? run + 1 : 1;
        previous = character;
        if (run <= 2)
            result.append(character);
        return true;
    });
    return result;
}

// Guarded fillers need evidence from context, namely a sentence start or a comma or ellipsis after
// the word; plain fillers are dropped wherever they stand. The guarded test comes first, so the
// acronym exception does not apply to it.
bool isFiller(const Word& word, const Language& language, bool sentenceStart)
{
    if (word.core.isEmpty())
        return false;
    qsizetype length = 0;
    bool allLetters = true;
    bool allUpper = true;
    forEachGrapheme(word.core, [&](QStringView character, qsizetype) {
        ++length;
        allLetters = isLetterCharacter(character);
        allUpper = allUpper && isUppercaseCharacter(character);
        // Stops at the first non-letter or once the word is too long, so `allLetters` still holds
        // the failing verdict after the loop.
        return allLetters && length <= kLongestFiller;
    });
    if (!allLetters || length > kLongestFiller)
        return false;
    if (language.guardedFillers.contains(word.key)) {
        if (sentenceStart)
            return true;
        const QStringView trail = word.trail.view();
        return trail.contains(u',') || trail.contains(QChar(0xFF0C)) || trail.contains(QChar(0x2026))
            || trail.startsWith(u"...");
    }
    if (length >= 2 && allUpper)
        return false; // an acronym such as "UM"
    return language.fillers.contains(squeezed(word.key));
}

// Phase 1: drops fillers, moving their sentence punctuation to the previous word and their
// leading punctuation to the next one.
std::vector<Word> withoutFillers(QStringView text, const Language& language)
{
    std::vector<Word> kept;
    kept.reserve(size_t(text.size() / 4 + 1));
    QString pendingLead;
    bool capitalizeNext = false;
    forEachSpacedWord(text, [&](QStringView spaced) {
        Word word(spaced, language.locale);
        // Judged against the last kept word, so a second filler in a row at the start of a
        // sentence still counts as standing at its start.
        const bool sentenceStart = kept.empty() || kept.back().hasTerminal();
        if (isFiller(word, language, sentenceStart)) {
            QString trail = word.trail.view().toString();
            // An ellipsis after a guarded filler marks hesitation, so it is removed before the
            // search for sentence punctuation to move.
            if (language.guardedFillers.contains(word.key)) {
                trail.remove(QStringLiteral("..."));
                trail.remove(QChar(0x2026));
            }
            // With "um" as a filler, "we agreed, um." becomes "we agreed.": the comma gives way to
            // the full stop. A previous word that already ends a sentence keeps its own
            // punctuation, which avoids doubling it.
            if (std::any_of(trail.cbegin(), trail.cend(), isTerminalCharacter) && !kept.empty()
                && !kept.back().hasTerminal()) {
                QString& last = kept.back().trail.edit();
                last.remove(u',');
                last.remove(u';');
                last.remove(u':');
                for (QChar c : trail) {
                    if (isTerminalCharacter(c))
                        last.append(c);
                }
            }
            // Passes the capital on, so "Um, we start" becomes "We start". The flag survives
            // further fillers until a word is kept.
            if (sentenceStart && isUppercaseCharacter(word.core.left(firstGraphemeLength(word.core))))
                capitalizeNext = true;
            pendingLead += word.lead.view();
            return;
        }
        word.capitalize = capitalizeNext;
        if (!pendingLead.isEmpty()) {
            word.lead.edit().prepend(pendingLead);
            pendingLead.clear();
        }
        kept.push_back(std::move(word));
        capitalizeNext = false;
    });
    return kept;
}

// The phrase of `size` words at `j` is said again right after it.
bool isRepeatedPhrase(const std::vector<Word>& words, size_t j, size_t size)
{
    bool varied = false; // at least two different words; one word said over and over is a word repeat
    for (size_t i = 0; i < size; ++i) {
        const Word& first = words[j + i];
        const Word& second = words[j + size + i];
        if (first.key.isEmpty() || first.key != second.key || first.hasDigits())
            return false;
        // A sentence end inside the phrase means separate sentences, not a stutter. The last word
        // is left to the final check.
        if (i + 1 < size && (first.hasTerminal() || second.hasTerminal()))
            return false;
        varied = varied || first.key != words[j].key;
    }
    if (!varied)
        return false;
    // Collapsing must not lose a sentence end: "we can. we can" stays, while "we can. we can." may
    // collapse.
    return !words[j + size - 1].hasTerminal() || words[j + 2 * size - 1].hasTerminal();
}

// `next` repeats `previous` in a way that may be collapsed.
bool continuesRepeat(const Word& previous, const Word& next)
{
    return !previous.key.isEmpty() && next.key == previous.key && !previous.hasDigits()
        && !(previous.hasTerminal() && !next.hasTerminal());
}

// Phase 2: collapses repeated phrases and stuttered words.
void collapseRepeats(std::vector<Word>& words, const Language& language)
{
    size_t j = 0;
    while (j < words.size()) {
        bool phraseMatched = false;
        // Longer phrases are tried first. After a match `j` stays put, so "we can" said four times
        // shrinks to two sayings as a four-word phrase and then to one.
        for (size_t size = kLongestRepeatPhrase; size >= 2; --size) {
            if (words.size() >= j + 2 * size && isRepeatedPhrase(words, j, size)) {
                words[j + size - 1].trail = words[j + 2 * size - 1].trail;
                words.erase(words.begin() + qsizetype(j + size), words.begin() + qsizetype(j + 2 * size));
                phraseMatched = true;
                break;
            }
        }
        if (phraseMatched)
            continue;
        if (j + 1 >= words.size())
            return;
        const Word& a = words[j];
        if (continuesRepeat(a, words[j + 1]) && !language.keepRepeated.contains(a.key)) {
            size_t last = j + 1;
            // Neighbours are compared pairwise, so a sentence end within the run can cut it short.
            while (last + 1 < words.size() && continuesRepeat(words[last], words[last + 1]))
                ++last;
            const size_t length = last - j + 1;
            // Two in a row may be deliberate emphasis, so a pair collapses only for function
            // words. Runs of three or more collapse too, unless the language uses reduplication.
            if (language.functionWords.contains(a.key) || (length >= 3 && !language.reduplicating)) {
                words[j].trail = words[last].trail;
                words.erase(words.begin() + qsizetype(j + 1), words.begin() + qsizetype(last + 1));
                continue;
            }
        }
        ++j;
    }
}

QString cleanPass(const QString& text, const Language& language)
{
    // Fillers go first because they can hide a stutter: once "um" is dropped from "the um the",
    // the two words are adjacent.
    std::vector<Word> words = withoutFillers(text, language);
    collapseRepeats(words, language);
    QString result;
    result.reserve(text.size());
    for (const Word& word : words) {
        if (!result.isEmpty())
            result.append(u' ');
        word.render(result, language.locale);
    }
    return result;
}

// Both groups match only at the start of a clause. Strong fillers go when followed by commas or an
// ellipsis, or directly by other text; weak ones, which can be ordinary words, need the comma or
// ellipsis. So "那个，我们" loses its opening and "那个人" stays. The Chinese strong group is "(?!)",
// which never matches.
QString unspacedFillerPattern(const QString& code)
{
    const bool japanese = code == u"ja";
    const QString strong = japanese ? QStringLiteral("えー*っ?と|ええと|あの[ーう]+|その[ー]+|んー+") : QStringLiteral("(?!)");
    const QString weak = japanese ? QStringLiteral("えー*|あの|その|うーん|まあ")
                                  : QStringLiteral("嗯+|呃+|额+|那个|那個|就是说|就是說");
    return QStringLiteral("(?<=^|[。！？!?、，,；;：:\\s])(?:(?:") + strong
        + QStringLiteral(")(?:[、，,…]+\\s*|(?=[^。！？!?、，,…]))|(?:") + weak + QStringLiteral(")[、，,…]+\\s*)");
}

// Japanese and Chinese: removes fillers at clause starts and phrases repeated after a comma.
QString cleanUnspaced(const QString& text, const QString& code)
{
    // Compiled once per thread: a compiled expression is not shared between threads.
    thread_local const QRegularExpression japaneseFillers = unicodeRegex(unspacedFillerPattern(QStringLiteral("ja")));
    thread_local const QRegularExpression chineseFillers = unicodeRegex(unspacedFillerPattern(QStringLiteral("zh")));
    // The backreference demands the same 2 to 6 characters after the comma: "我们，我们开始" becomes
    // "我们开始".
    thread_local const QRegularExpression repeatedAfterComma =
        unicodeRegex(QStringLiteral("([\\p{Han}\\p{Hiragana}\\p{Katakana}ー]{2,6})[，、,]\\s*\\1"));

    QString result = text;
    result.replace(code == u"ja" ? japaneseFillers : chineseFillers, QString());
    result.replace(repeatedAfterComma, QStringLiteral("\\1"));
    return result;
}

} // namespace

QString cleaned(const QString& text, const QString& localeIdentifier)
{
    const QString code = languageCode(localeIdentifier);
    const Language& language = Language::forCode(code);
    QString current = text;
    // One pass can expose work for the next. With "the" as a function word, "of the the of the"
    // first becomes "of the of the", and the second pass reduces that to "of the".
    for (int pass = 1; pass <= kMaximumPasses; ++pass) {
        const QString prepared = language.unspaced ? cleanUnspaced(current, code) : current;
        QString result = cleanPass(prepared, language);
        // Compared with the pass's input rather than `prepared`, so a change made by
        // cleanUnspaced() alone also leads to another pass.
        if (result == current || pass == kMaximumPasses)
            return result;
        current = std::move(result);
    }
    return current;
}

} // namespace korvel::MeetingTranscriptText
