#pragma once
// Finding a query in a transcript text, ignoring case and diacritics, at the start of a
// word. Offsets are UTF-16 positions in the original text, whatever folding did to lengths
// ("ß" folds to "ss", a decomposed "é" to "e").

#include <QString>
#include <QStringView>

#include <optional>
#include <string>
#include <vector>

namespace korvel {

struct TextRange {
    qsizetype start = 0;
    qsizetype end = 0;
    bool operator==(const TextRange&) const = default;
};

// A query ready for searching: trimmed of what is neither letter nor number at both ends
// when it holds a letter or number (it must then begin a word), and folded.
struct TranscriptSearchQuery {
    QString folded;
    bool needsWordStart = false;
};
// nullopt when nothing is left to search for.
std::optional<TranscriptSearchQuery> transcriptSearchQuery(const QString& query);

// A text folded once for repeated searches, with the map back to the original offsets.
class FoldedSearchText {
public:
    explicit FoldedSearchText(QStringView text);
    // The first accepted occurrence of `query` in the text, in original offsets.
    std::optional<TextRange> find(const TranscriptSearchQuery& query) const;
    QString folded() const;

private:
    qsizetype foldedStart(qsizetype grapheme) const;
    qsizetype originalStart(qsizetype grapheme) const;
    // The grapheme that starts at folded offset `offset`, or -1 when none starts there.
    qsizetype graphemeStartingAt(qsizetype offset) const;
    qsizetype graphemeHolding(qsizetype offset) const;
    bool beginsWord(qsizetype grapheme) const;

    QStringView m_text;
    std::u16string m_folded;
    bool m_identity = true; // one folded unit per original unit, each its own character
    std::vector<qsizetype> m_originalStarts; // per character, plus the end; empty when identity
    std::vector<qsizetype> m_foldedStarts; // likewise
};

// `query` found in `text` as above; nullopt when the query or text is empty or no
// occurrence is accepted.
std::optional<TextRange> recorderMatchRange(const QString& query, QStringView text);

} // namespace korvel
