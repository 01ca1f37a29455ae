#include "Modules/Recorder/RecorderTranscriptMatching.h"

#include "Core/Text/Graphemes.h"
#include "Core/Text/TextFolding.h"

#include <algorithm>

namespace korvel {

namespace {

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

QChar asciiFolded(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') ? QChar(u + ('a' - 'A')) : c;
}

bool isLetterOrNumber(QStringView character) { return isLetterCharacter(character) || isNumberCharacter(character); }

bool hasLetterOrNumber(QStringView text)
{
    bool found = false;
    forEachGrapheme(text, [&](QStringView character, qsizetype) {
        found = isLetterOrNumber(character);
        return !found;
    });
    return found;
}

// `text` without its leading and trailing characters that are neither letter nor number.
QStringView trimmedToLettersAndNumbers(QStringView text)
{
    qsizetype first = -1;
    qsizetype last = -1;
    forEachGrapheme(text, [&](QStringView character, qsizetype offset) {
        if (isLetterOrNumber(character)) {
            if (first < 0)
                first = offset;
            last = offset + character.size();
        }
        return true;
    });
    return first < 0 ? QStringView() : text.mid(first, last - first);
}

} // namespace

std::optional<TranscriptSearchQuery> transcriptSearchQuery(const QString& query)
{
    TranscriptSearchQuery prepared;
    prepared.needsWordStart = hasLetterOrNumber(query);
    const QStringView kept = prepared.needsWordStart ? trimmedToLettersAndNumbers(query) : QStringView(query);
    if (kept.isEmpty())
        return std::nullopt;
    // Folded the way the searched texts are, character by character.
    prepared.folded = FoldedSearchText(kept).folded();
    if (prepared.folded.isEmpty())
        return std::nullopt;
    return prepared;
}

FoldedSearchText::FoldedSearchText(QStringView text) : m_text(text)
{
    if (isAscii(text)) {
        m_folded.resize(text.size());
        std::transform(text.begin(), text.end(), m_folded.begin(), asciiFolded);
        return;
    }
    m_identity = false;
    m_folded.reserve(text.size());
    forEachGrapheme(text, [&](QStringView character, qsizetype offset) {
        m_originalStarts.push_back(offset);
        m_foldedStarts.push_back(m_folded.size());
        if (character.size() == 1 && character.front().unicode() < 0x80)
            m_folded.append(asciiFolded(character.front()));
        else
            m_folded.append(foldedCaseAndDiacritics(character.toString()));
        return true;
    });
    m_originalStarts.push_back(text.size());
    m_foldedStarts.push_back(m_folded.size());
}

qsizetype FoldedSearchText::foldedStart(qsizetype grapheme) const
{
    return m_identity ? grapheme : m_foldedStarts[size_t(grapheme)];
}

qsizetype FoldedSearchText::originalStart(qsizetype grapheme) const
{
    return m_identity ? grapheme : m_originalStarts[size_t(grapheme)];
}

qsizetype FoldedSearchText::graphemeStartingAt(qsizetype offset) const
{
    if (m_identity)
        return offset;
    // The last character starting there: characters that fold to nothing come before it.
    const auto it = std::upper_bound(m_foldedStarts.begin(), m_foldedStarts.end() - 1, offset);
    const qsizetype index = qsizetype(it - m_foldedStarts.begin()) - 1;
    return index >= 0 && m_foldedStarts[size_t(index)] == offset ? index : -1;
}

qsizetype FoldedSearchText::graphemeHolding(qsizetype offset) const
{
    if (m_identity)
        return offset;
    const auto it = std::upper_bound(m_foldedStarts.begin(), m_foldedStarts.end() - 1, offset);
    return qsizetype(it - m_foldedStarts.begin()) - 1;
}

bool FoldedSearchText::beginsWord(qsizetype grapheme) const
{
    if (grapheme == 0)
        return true;
    const qsizetype start = originalStart(grapheme - 1);
    return !isLetterOrNumber(m_text.mid(start, originalStart(grapheme) - start));
}

std::optional<TextRange> FoldedSearchText::find(const TranscriptSearchQuery& query) const
{
    const qsizetype length = query.folded.size();
    if (length == 0)
        return std::nullopt;
    qsizetype from = 0;
    while (from < m_folded.size()) {
        const qsizetype found = m_folded.indexOf(query.folded, from);
        if (found < 0)
            return std::nullopt;
        from = found + length;
        const qsizetype first = graphemeStartingAt(found);
        if (first < 0) // begins inside a character, such as the second "s" of a folded "ß"
            continue;
        if (query.needsWordStart && !beginsWord(first))
            continue;
        const qsizetype last = graphemeHolding(found + length - 1);
        return TextRange{originalStart(first), originalStart(last + 1)};
    }
    return std::nullopt;
}

std::optional<TextRange> recorderMatchRange(const QString& query, QStringView text)
{
    const auto prepared = transcriptSearchQuery(query);
    if (!prepared || text.isEmpty())
        return std::nullopt;
    return FoldedSearchText(text).find(*prepared);
}

} // namespace korvel
