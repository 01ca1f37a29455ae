/*
 * Scores documents against one fixed query while storing little more than lengths and counts of
 * query terms. Documents come in through addDocument() or, already counted, through append(), and
 * scores() then computes the BM25 sums. A document is known by its position, and a query term by
 * its position in m_query, which the count vectors follow. Scores depend on the whole collection
 * through average length and document frequency, so they hold only until another document is
 * added.
 */
#include "Meetings/Questions/MeetingTermIndex.h"

#include "Meetings/Questions/MeetingQuestionTerms.h"

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

// BM25 with k1 = 1.2 and b = 0.75, written out: tf × (k1 + 1) ÷ (tf + k1 × (1 − b + b × len ÷ avg)).
constexpr double kK1 = 1.2;
// This and kOneMinusB are worked out by hand from kK1 and kB, so the values have to change
// together.
constexpr double kK1PlusOne = 2.2;
constexpr double kOneMinusB = 0.25;
constexpr double kB = 0.75;

// QString::startsWith, with the first unit compared before the call.
bool startsWith(const QString& term, const QString& prefix)
{
    // front() needs a non-empty string: this line covers the prefix, and the size comparison below
    // covers the term.
    if (prefix.isEmpty())
        return true;
    return term.size() >= prefix.size() && term.front() == prefix.front() && term.startsWith(prefix);
}

} // namespace

// Turning the set into a list gives each query term a fixed position, without duplicates.
MeetingTermIndex::MeetingTermIndex(const QSet<QString>& query, Matching matching)
    : m_query(query.cbegin(), query.cend())
    , m_matching(matching)
    , m_documentFrequencies(size_t(m_query.size()), 0)
{
}

void MeetingTermIndex::addDocument(const QStringList& terms)
{
    const qsizetype document = qsizetype(m_lengths.size());
    // The length counts all terms, matching or not, because BM25 weighs hits against it.
    m_lengths.push_back(terms.size());
    m_totalLength += terms.size();
    // Stays empty until the first hit, so a document without query terms adds no entry to
    // m_matches.
    std::vector<int> frequencies;
    for (const QString& term : terms) {
        for (qsizetype q = 0; q < m_query.size(); ++q) {
            const QString& queryTerm = m_query[q];
            // A stem is a prefix of its term, so a term that does not start with the query
            // term needs no stem.
            const bool match = m_matching == Matching::wholeTerms
                ? term == queryTerm
                : startsWith(term, queryTerm) && MeetingQuestionRetrieval::fiveCharacterStem(term) == queryTerm;
            if (!match)
                continue;
            if (frequencies.empty())
                frequencies.resize(size_t(m_query.size()), 0);
            ++frequencies[size_t(q)];
            // Query terms are distinct, so no second one can equal the same term or stem.
            break;
        }
    }
    if (frequencies.empty())
        return;
    // Counts documents, not occurrences: three hits in one document add 1.
    for (size_t q = 0; q < frequencies.size(); ++q)
        m_documentFrequencies[q] += frequencies[q] > 0 ? 1 : 0;
    m_matches.push_back({document, std::move(frequencies)});
}

void MeetingTermIndex::append(const MeetingTermIndex& part)
{
    // Taken before the lengths are joined: with four documents here, the part's document 0 becomes
    // 4.
    const qsizetype offset = qsizetype(m_lengths.size());
    m_lengths.insert(m_lengths.end(), part.m_lengths.begin(), part.m_lengths.end());
    m_totalLength += part.m_totalLength;
    for (size_t q = 0; q < m_documentFrequencies.size(); ++q)
        m_documentFrequencies[q] += part.m_documentFrequencies[q];
    for (const Counts& counts : part.m_matches)
        m_matches.push_back({counts.document + offset, counts.frequencies});
}

double MeetingTermIndex::averageLength() const
{
    // The two lower bounds prevent a division by zero, here without documents and in scores() when
    // all documents are empty.
    return std::max(double(m_totalLength) / double(std::max<size_t>(m_lengths.size(), 1)), 1.0);
}

int MeetingTermIndex::documentFrequency(const QString& queryTerm) const
{
    const qsizetype q = m_query.indexOf(queryTerm);
    return q < 0 ? 0 : m_documentFrequencies[size_t(q)];
}

QList<double> MeetingTermIndex::scores() const
{
    QList<double> scores(qsizetype(m_lengths.size()), 0.0);
    const double count = double(m_lengths.size());
    const double average = averageLength();
    for (const Counts& counts : m_matches) {
        const double length = double(m_lengths[size_t(counts.document)]);
        double score = 0;
        for (size_t q = 0; q < counts.frequencies.size(); ++q) {
            const double tf = counts.frequencies[q];
            if (tf == 0)
                continue;
            const double df = m_documentFrequencies[q];
            // The added 1 keeps the logarithm positive even for a term in all documents: 10 of 10
            // gives log(0.5 ÷ 10.5 + 1), about 0.047.
            const double idf = std::log((count - df + 0.5) / (df + 0.5) + 1);
            // For tf 2 the factor beside idf is 4.4 ÷ 3.2 = 1.375 at average length, and 4.4 ÷
            // 4.1, about 1.07, at twice that length.
            score += idf * tf * kK1PlusOne / (tf + kK1 * (kOneMinusB + kB * length / average));
        }
        scores[counts.document] = score;
    }
    return scores;
}

} // namespace korvel
