/*
 * Finds a query in a text regardless of case and diacritics and returns the hit as offsets into
 * the original text. transcriptSearchQuery() trims and folds the query; FoldedSearchText folds the
 * text and, where lengths may change, notes where each character begins before and after folding.
 * find() searches the folded form, then maps the hit back to whole characters. Query and text must
 * go through the same folding, or equal words would not compare equal.
 */
#include "Modules/Recorder/RecorderTranscriptMatching.h"

#include "Core/Text/Graphemes.h"
#include "Core/Text/TextFolding.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace korvel {

namespace {

// Below the combining marks (U+0300) every code unit is a character of its own.
constexpr char16_t kFirstCombiningMark = 0x300;

// The folded forms of the code units below U+0300, worked out once.
struct UnitFolds {
    std::array<char16_t, kFirstCombiningMark> single{}; // the folded unit, or 0 when it folds to more or less
    std::vector<std::u16string> folded;

    UnitFolds() : folded(kFirstCombiningMark)
    {
        for (char16_t u = 0; u < kFirstCombiningMark; ++u) {
            const QString f = foldedCaseAndDiacritics(QString(QChar(u)));
            folded[u] = std::u16string(reinterpret_cast<const char16_t*>(f.utf16()), size_t(f.size()));
            // 0 marks a unit that cannot take the one-to-one path; a fold to U+0000 reads the same
            // and goes through `folded` too.
            single[u] = folded[u].size() == 1 ? folded[u][0] : 0;
        }
    }
};

const UnitFolds& unitFolds()
{
    // Built on first use and shared from then on; initialising a function-local static is
    // thread-safe.
    static const UnitFolds folds;
    return folds;
}

bool hasLetterOrNumber(QStringView text)
{
    bool found = false;
    forEachGrapheme(text, [&](QStringView character, qsizetype) {
        found = isLetterOrNumberCharacter(character);
        return !found;
    });
    return found;
}

// `text` without its leading and trailing characters that are neither letter nor number.
QStringView trimmedToLettersAndNumbers(QStringView text)
{
    // In "¿Qué?" `first` becomes 1 and `last` 4, which keeps "Qué"; punctuation between letters
    // stays.
    qsizetype first = -1;
    qsizetype last = -1;
    forEachGrapheme(text, [&](QStringView character, qsizetype offset) {
        if (isLetterOrNumberCharacter(character)) {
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
    // A query of punctuation alone, such as "?!", is kept whole and may match anywhere; one with a
    // letter or number loses its outer punctuation and must match at the start of a word.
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
    const UnitFolds& folds = unitFolds();
    const qsizetype size = text.size();
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    // Has to be settled before `single` is indexed by unit, since that array ends at U+0300.
    const bool unitWise = std::all_of(units, units + size, [](char16_t u) { return u < kFirstCombiningMark; });
    // Most texts keep one folded unit per unit ("é" → "e"); then no map is needed.
    if (unitWise && std::all_of(units, units + size, [&](char16_t u) { return folds.single[u] != 0; })) {
        m_folded.resize(size_t(size));
        std::transform(units, units + size, m_folded.begin(), [&](char16_t u) { return folds.single[u]; });
        return;
    }
    m_identity = false;
    m_folded.reserve(size_t(size) + 8);
    m_originalStarts.reserve(size_t(size) + 1);
    m_foldedStarts.reserve(size_t(size) + 1);
    if (unitWise) {
        for (qsizetype i = 0; i < size; ++i) {
            m_originalStarts.push_back(i);
            m_foldedStarts.push_back(qsizetype(m_folded.size()));
            if (const char16_t single = folds.single[units[i]])
                m_folded.push_back(single);
            else
                m_folded.append(folds.folded[units[i]]);
        }
    } else {
        // A base letter and its combining marks fold as one character, so a hit cannot end between
        // them.
        forEachGrapheme(text, [&](QStringView character, qsizetype offset) {
            m_originalStarts.push_back(offset);
            m_foldedStarts.push_back(qsizetype(m_folded.size()));
            const QString folded = foldedCaseAndDiacritics(character.toString());
            m_folded.append(reinterpret_cast<const char16_t*>(folded.utf16()), size_t(folded.size()));
            return true;
        });
    }
    // One entry past the last character, so that originalStart(last + 1) can give the end of the
    // text. For "Straße", folded to "strasse", the folded starts are 0, 1, 2, 3, 4, 6, 7 and the
    // original ones 0 to 6.
    m_originalStarts.push_back(size);
    m_foldedStarts.push_back(qsizetype(m_folded.size()));
}

QString FoldedSearchText::folded() const
{
    return QString::fromUtf16(m_folded.data(), qsizetype(m_folded.size()));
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
    // The end entry is left out of the search, so the result never points at it. For "Straße",
    // offset 4 gives 4, while offset 5 lies inside the "ß" and gives -1.
    const qsizetype index = qsizetype(it - m_foldedStarts.begin()) - 1;
    return index >= 0 && m_foldedStarts[size_t(index)] == offset ? index : -1;
}

qsizetype FoldedSearchText::graphemeHolding(qsizetype offset) const
{
    if (m_identity)
        return offset;
    // Offset 5 of "strasse" gives character 4, the "ß" that covers it.
    const auto it = std::upper_bound(m_foldedStarts.begin(), m_foldedStarts.end() - 1, offset);
    return qsizetype(it - m_foldedStarts.begin()) - 1;
}

bool FoldedSearchText::beginsWord(qsizetype grapheme) const
{
    if (grapheme == 0)
        return true;
    const qsizetype start = originalStart(grapheme - 1);
    // Just the start is tested: "car" is found in "cart" but not in "scar".
    return !isLetterOrNumberCharacter(m_text.mid(start, originalStart(grapheme) - start));
}

std::optional<TextRange> FoldedSearchText::find(const TranscriptSearchQuery& query) const
{
    const qsizetype length = query.folded.size();
    if (length == 0)
        return std::nullopt;
    const std::u16string_view folded(m_folded);
    const std::u16string_view needle(reinterpret_cast<const char16_t*>(query.folded.utf16()), size_t(length));
    qsizetype from = 0;
    while (from < qsizetype(m_folded.size())) {
        const auto found = qsizetype(folded.find(needle, size_t(from)));
        if (found == qsizetype(std::u16string_view::npos))
            return std::nullopt;
        // Set before the checks so that a rejected hit also moves the search on; `length` is above
        // zero here, so the loop ends.
        from = found + length;
        const qsizetype first = graphemeStartingAt(found);
        if (first < 0) // begins inside a character, such as the second "s" of a folded "ß"
            continue;
        if (query.needsWordStart && !beginsWord(first))
            continue;
        const qsizetype last = graphemeHolding(found + length - 1);
        // Widened to whole characters: "stras" in "Straße" ends on the first "s" of the folded "ß"
        // and returns 0 to 5, the whole "ß" included.
        return TextRange{originalStart(first), originalStart(last + 1)};
    }
    return std::nullopt;
}

std::optional<TextRange> recorderMatchRange(const QString& query, QStringView text)
{
    // Prepares the query on each call; RecorderTranscriptDocument::match() instead prepares it
    // once and runs find() on many segments.
    const auto prepared = transcriptSearchQuery(query);
    if (!prepared || text.isEmpty())
        return std::nullopt;
    return FoldedSearchText(text).find(*prepared);
}

} // namespace korvel
