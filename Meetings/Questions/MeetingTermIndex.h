#pragma once
// BM25 ranking (k1 = 1.2, b = 0.75) of documents, each a list of terms, for one query.
// Only what the score reads is kept: each document's length and the counts of the query's
// terms; no other term changes a score.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace korvel {

class MeetingTermIndex {
public:
    enum class Matching {
        wholeTerms,         // a document term counts when it equals a query term
        fiveCharacterStems, // a document term counts by its five-character stem
    };

    explicit MeetingTermIndex(const QSet<QString>& query, Matching matching = Matching::wholeTerms);

    // Adds the next document: its terms in text order with repeats.
    void addDocument(const QStringList& terms);
    // Adds the documents of `part`, an index made with the same query and matching, in its
    // order; the scores are those of adding each of its documents here.
    void append(const MeetingTermIndex& part);

    // One score per document, in the order added; 0 for a document with no query term.
    QList<double> scores() const;

    // The number of documents that hold `queryTerm`; 0 for a term not in the query.
    int documentFrequency(const QString& queryTerm) const;
    // Terms per document, at least 1.
    double averageLength() const;

private:
    struct Counts {
        qsizetype document = 0;
        std::vector<int> frequencies; // per query term
    };

    QStringList m_query;
    Matching m_matching;
    std::vector<qsizetype> m_lengths;
    std::vector<Counts> m_matches; // documents holding a query term
    std::vector<int> m_documentFrequencies;
    qsizetype m_totalLength = 0;
};

} // namespace korvel
