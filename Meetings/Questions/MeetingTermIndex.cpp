#include "Meetings/Questions/MeetingTermIndex.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvel {

namespace {

// BM25 with k1 = 1.2 and b = 0.75, written out: tf × (k1 + 1) ÷ (tf + k1 × (1 − b + b × len ÷ avg)).
constexpr double kK1 = 1.2;
constexpr double kK1PlusOne = 2.2;
constexpr double kOneMinusB = 0.25;
constexpr double kB = 0.75;

} // namespace

MeetingTermIndex::MeetingTermIndex(QList<QStringList> documents)
    : m_documents(std::move(documents))
{
    qsizetype total = 0;
    for (const QStringList& document : m_documents)
        total += document.size();
    m_averageLength = std::max(double(total) / double(std::max<qsizetype>(m_documents.size(), 1)), 1.0);
}

int MeetingTermIndex::documentFrequency(const QString& term) const
{
    return int(std::count_if(m_documents.cbegin(), m_documents.cend(),
                             [&](const QStringList& document) { return document.contains(term); }));
}

QList<double> MeetingTermIndex::scores(const QSet<QString>& query) const
{
    QList<double> scores(m_documents.size(), 0.0);
    if (m_documents.isEmpty() || query.isEmpty())
        return scores;
    // Only the query's terms count, so document frequencies are gathered for them alone,
    // in the same pass that finds the documents holding them.
    const QList<QString> queryTerms(query.cbegin(), query.cend());
    struct Hit {
        qsizetype document;
        std::vector<int> frequencies; // per query term
    };
    std::vector<Hit> hits;
    std::vector<int> documentFrequencies(queryTerms.size(), 0);
    std::vector<int> frequencies(queryTerms.size(), 0);
    for (qsizetype d = 0; d < m_documents.size(); ++d) {
        bool any = false;
        for (const QString& term : m_documents[d]) {
            for (qsizetype q = 0; q < queryTerms.size(); ++q) {
                if (term == queryTerms[q]) {
                    ++frequencies[q];
                    any = true;
                    break;
                }
            }
        }
        if (!any)
            continue;
        for (qsizetype q = 0; q < queryTerms.size(); ++q)
            documentFrequencies[q] += frequencies[q] > 0 ? 1 : 0;
        hits.push_back({d, frequencies});
        std::fill(frequencies.begin(), frequencies.end(), 0);
    }
    const double count = double(m_documents.size());
    for (const Hit& hit : hits) {
        const double length = double(m_documents[hit.document].size());
        double score = 0;
        for (qsizetype q = 0; q < queryTerms.size(); ++q) {
            const double tf = hit.frequencies[q];
            if (tf == 0)
                continue;
            const double df = documentFrequencies[q];
            const double idf = std::log((count - df + 0.5) / (df + 0.5) + 1);
            score += idf * tf * kK1PlusOne / (tf + kK1 * (kOneMinusB + kB * length / m_averageLength));
        }
        scores[hit.document] = score;
    }
    return scores;
}

} // namespace korvel
