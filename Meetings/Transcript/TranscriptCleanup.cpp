#include "Meetings/Transcript/TranscriptCleanup.h"

#include "Core/Text/Graphemes.h"
#include "Core/Text/UnicodeRegex.h"
#include "Meetings/Transcript/CleanupToken.h"
#include "Meetings/Transcript/TranscriptLanguage.h"

#include <vector>

namespace korvel::MeetingTranscriptText {

namespace {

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

std::vector<QString> whitespaceSeparatedWords(const QString& text)
{
    std::vector<QString> words;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || text.at(i).isSpace();
        if (space && start >= 0) {
            words.push_back(text.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return words;
}

// Cuts every run of one repeated character longer than 2 to 2: "ummmm" → "umm".
QString squeezed(const QString& key)
{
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

bool isFiller(const Token& token, const Language& language, bool sentenceStart)
{
    if (token.core.isEmpty())
        return false;
    qsizetype length = 0;
    bool allLetters = true;
    bool allUpper = true;
    forEachGrapheme(token.core, [&](QStringView character, qsizetype) {
        ++length;
        allLetters = isLetterCharacter(character);
        allUpper = allUpper && isUppercaseCharacter(character);
        return allLetters && length <= kLongestFiller;
    });
    if (!allLetters || length > kLongestFiller)
        return false;
    if (language.guardedFillers.contains(token.key)) {
        if (sentenceStart)
            return true;
        return token.trail.contains(u',') || token.trail.contains(QChar(0xFF0C))
            || token.trail.contains(QChar(0x2026)) || token.trail.startsWith(u"...");
    }
    if (length >= 2 && allUpper)
        return false; // an acronym such as "UM"
    return language.fillers.contains(squeezed(token.key));
}

// Phase 1: drops fillers, moving their sentence punctuation to the previous word and their
// leading punctuation to the next one.
std::vector<Token> withoutFillers(const QString& text, const Language& language)
{
    std::vector<Token> kept;
    QString pendingLead;
    bool capitalizeNext = false;
    for (const QString& word : whitespaceSeparatedWords(text)) {
        Token token = tokenize(word, language.locale);
        const bool sentenceStart = kept.empty() || kept.back().hasTerminal();
        if (isFiller(token, language, sentenceStart)) {
            if (language.guardedFillers.contains(token.key)) {
                token.trail.remove(QStringLiteral("..."));
                token.trail.remove(QChar(0x2026));
            }
            if (token.hasTerminal() && !kept.empty() && !kept.back().hasTerminal()) {
                Token& last = kept.back();
                last.trail.remove(u',');
                last.trail.remove(u';');
                last.trail.remove(u':');
                for (QChar c : token.trail) {
                    if (isTerminalCharacter(c))
                        last.trail.append(c);
                }
            }
            if (sentenceStart && isUppercaseCharacter(QStringView(token.core).left(firstGraphemeLength(token.core))))
                capitalizeNext = true;
            pendingLead += token.lead;
            continue;
        }
        if (capitalizeNext) {
            token.capitalize = true;
            token.locale = language.locale;
        }
        if (!pendingLead.isEmpty()) {
            token.lead.prepend(pendingLead);
            pendingLead.clear();
        }
        kept.push_back(std::move(token));
        capitalizeNext = false;
    }
    return kept;
}

// The phrase of `size` words at `j` is said again right after it.
bool isRepeatedPhrase(const std::vector<Token>& tokens, size_t j, size_t size)
{
    bool varied = false; // at least two different words; one word said over and over is a word repeat
    for (size_t i = 0; i < size; ++i) {
        const Token& first = tokens[j + i];
        const Token& second = tokens[j + size + i];
        if (first.key.isEmpty() || first.key != second.key || first.hasDigits())
            return false;
        if (i + 1 < size && (first.hasTerminal() || second.hasTerminal()))
            return false;
        varied = varied || first.key != tokens[j].key;
    }
    if (!varied)
        return false;
    return !tokens[j + size - 1].hasTerminal() || tokens[j + 2 * size - 1].hasTerminal();
}

// `next` repeats `previous` in a way that may be collapsed.
bool continuesRepeat(const Token& previous, const Token& next)
{
    return !previous.key.isEmpty() && next.key == previous.key && !previous.hasDigits()
        && !(previous.hasTerminal() && !next.hasTerminal());
}

// Phase 2: collapses repeated phrases and stuttered words.
void collapseRepeats(std::vector<Token>& tokens, const Language& language)
{
    size_t j = 0;
    while (j < tokens.size()) {
        bool phraseMatched = false;
        for (size_t size = kLongestRepeatPhrase; size >= 2; --size) {
            if (tokens.size() >= j + 2 * size && isRepeatedPhrase(tokens, j, size)) {
                tokens[j + size - 1].trail = tokens[j + 2 * size - 1].trail;
                tokens.erase(tokens.begin() + qsizetype(j + size), tokens.begin() + qsizetype(j + 2 * size));
                phraseMatched = true;
                break;
            }
        }
        if (phraseMatched)
            continue;
        if (j + 1 >= tokens.size())
            return;
        const Token& a = tokens[j];
        if (continuesRepeat(a, tokens[j + 1]) && !language.keepRepeated.contains(a.key)) {
            size_t last = j + 1;
            while (last + 1 < tokens.size() && continuesRepeat(tokens[last], tokens[last + 1]))
                ++last;
            const size_t length = last - j + 1;
            if (language.functionWords.contains(a.key) || (length >= 3 && !language.reduplicating)) {
                tokens[j].trail = tokens[last].trail;
                tokens.erase(tokens.begin() + qsizetype(j + 1), tokens.begin() + qsizetype(last + 1));
                continue;
            }
        }
        ++j;
    }
}

QString cleanPass(const QString& text, const Language& language)
{
    std::vector<Token> tokens = withoutFillers(text, language);
    collapseRepeats(tokens, language);
    QString result;
    for (const Token& token : tokens) {
        if (!result.isEmpty())
            result.append(u' ');
        result.append(token.rendered());
    }
    return result;
}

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
    for (int pass = 1; pass <= kMaximumPasses; ++pass) {
        const QString prepared = language.unspaced ? cleanUnspaced(current, code) : current;
        QString result = cleanPass(prepared, language);
        if (result == current || pass == kMaximumPasses)
            return result;
        current = std::move(result);
    }
    return current;
}

} // namespace korvel::MeetingTranscriptText
