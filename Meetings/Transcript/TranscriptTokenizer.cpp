/*
 * Cuts transcript text into the words used for comparison. The text is folded first, then
 * forEachWord() walks it and hands out each run of letters, digits and apostrophes as a view.
 * tokens() copies these views into strings, while tokenViews() keeps them together with the folded
 * text they point into. Both share the same folding and cutting, so they give the same words.
 */
#include "Meetings/Transcript/TranscriptTokenizer.h"

#include "Core/Text/Graphemes.h"
#include "Core/Text/TextFolding.h"

namespace korvel::MeetingTranscriptText {

namespace {

// Whether an ASCII unit belongs to a word: letters, digits and the apostrophe. The word cut
// below tests the units directly while each is a character: through forEachGrapheme the
// terms of every passage took 5 to 9 % longer.
constexpr bool isAsciiWordUnit(char16_t unit)
{
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9')
        || unit == u'\'';
}

// The views passed to `visit` point into `folded` and last no longer than its buffer. For "'don't'
// 5" it visits "don't" and "5": outer apostrophes are trimmed, inner ones stay.
template <typename Visit>
void forEachWord(QStringView folded, Visit&& visit)
{
    qsizetype runStart = -1;
    const auto closeRun = [&](qsizetype end) {
        if (runStart < 0)
            return;
        QStringView run = folded.mid(runStart, end - runStart);
        while (!run.isEmpty() && run.front() == u'\'')
            run = run.mid(1);
        while (!run.isEmpty() && run.back() == u'\'')
            run.chop(1);
        // A run of apostrophes alone is empty after trimming and is no word.
        if (!run.isEmpty())
            visit(run);
        runStart = -1;
    };
    const auto step = [&](bool inRun, qsizetype offset) {
        if (inRun && runStart < 0)
            runStart = offset;
        else if (!inRun)
            closeRun(offset);
    };
    if (eachUnitIsACharacter(folded)) {
        for (qsizetype i = 0; i < folded.size(); ++i) {
            const char16_t unit = folded[i].unicode();
            step(unit < 0x80 ? isAsciiWordUnit(unit)
                             : isLetterOrNumberCharacter(folded.mid(i, 1)),
                 i);
        }
    } else {
        forEachGrapheme(folded, [&](QStringView character, qsizetype offset) {
            const bool apostrophe = character.size() == 1 && character[0] == u'\'';
            step(apostrophe || isLetterOrNumberCharacter(character), offset);
            return true;
        });
    }
    // Text that ends inside a word has no separator to close it; without this call the last word
    // would be lost.
    closeRun(folded.size());
}

QString foldedForWords(const QString& text)
{
    QString folded = foldedCaseDiacriticsAndWidth(text);
    // Done before the cut, so that "don’t" stays one word and equals "don't".
    folded.replace(QChar(0x2019), QLatin1Char('\''));
    return folded;
}

} // namespace

QStringList tokens(const QString& text)
{
    const QString folded = foldedForWords(text);
    QStringList result;
    // A guess of one word per four units, only to save reallocations.
    result.reserve(folded.size() / 4 + 1);
    forEachWord(folded, [&](QStringView word) { result.append(word.toString()); });
    return result;
}

TokenViews tokenViews(const QString& text)
{
    TokenViews out{foldedForWords(text), {}};
    out.words.reserve(size_t(out.folded.size() / 4 + 1));
    // Cut from out.folded, not from a temporary, so the views point into the buffer that is
    // returned with them. Changing `folded` later would leave `words` dangling.
    forEachWord(out.folded, [&](QStringView word) { out.words.push_back(word); });
    return out;
}

} // namespace korvel::MeetingTranscriptText
