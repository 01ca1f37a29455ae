#pragma once
// BM25 ranking (k1 = 1.2, b = 0.75) over a fixed list of documents, each a list of terms.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace korvel {

class MeetingTermIndex {
public:
    // Documents in order, each its terms in text order with repeats.
    explicit MeetingTermIndex(QList<QStringList> documents);

    // One score per document, in document order; 0 for a document with no query term,
    // an empty list when there are no documents.
    QList<double> scores(const QSet<QString>& query) const;

    // The number of documents that hold `term`.
    int documentFrequency(const QString& term) const;
    // Terms per document, at least 1.
    double averageLength() const { return m_averageLength; }

private:
    QList<QStringList> m_documents;
    double m_averageLength = 1;
};

} // namespace korvel
