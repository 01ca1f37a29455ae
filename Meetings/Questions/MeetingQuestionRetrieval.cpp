/*
 * Ranks meeting passages against a question by combining BM25 scores from three indexes: whole
 * passage terms, their five-character stems, and one document per meeting. The overload over plain
 * records finds their languages, prepares them and hands them to the overload over prepared
 * records, which does the ranking. Work on separate records runs in parallel with one result slot
 * per record, and the slots are joined in record order so that positions in the indexes and in the
 * passage list agree.
 */
#include "Meetings/Questions/MeetingQuestionRetrieval.h"

#include "Core/ParallelFor.h"
#include "Meetings/Questions/MeetingPassageRanking.h"
#include "Meetings/Questions/MeetingQuestionIntent.h"
#include "Meetings/Questions/MeetingQuestionTerms.h"
#include "Meetings/Questions/MeetingRecordPassages.h"
#include "Meetings/Questions/MeetingTermIndex.h"

#include <QSet>

#include <utility>
#include <vector>

namespace korvel::MeetingQuestionRetrieval {

namespace {

// A term that matches whole also matches by its stem, so an exact hit earns both scores, while a
// mere stem match earns this share of the second.
constexpr double kStemWeight = 0.6;
constexpr double kMeetingWeight = 0.35;
constexpr double kNoteBoost = 1.05;
constexpr double kIntentBoost = 1.5;

// Notes gain a little whatever the question asks; decisions and action items gain only when the
// intent asks for them.
double boost(MeetingQuestionPassage::Kind kind, const MeetingQuestionIntent& intent)
{
    switch (kind) {
    case MeetingQuestionPassage::Kind::note:
        return kNoteBoost;
    case MeetingQuestionPassage::Kind::decision:
        return intent.decision ? kIntentBoost : 1.0;
    case MeetingQuestionPassage::Kind::action:
        return intent.action ? kIntentBoost : 1.0;
    case MeetingQuestionPassage::Kind::transcript:
        return 1.0;
    }
    return 1.0;
}

} // namespace

bool hasSearchTerms(const QString& question)
{
    return !terms(question).isEmpty();
}

QList<MeetingQuestionPassage> passages(const QString& question,
                                       const QList<std::shared_ptr<const MeetingPreparedRecord>>& records, int limit,
                                       const CancellationToken& cancellation)
{
    const QStringList questionTerms = terms(question);
    const QSet<QString> query(questionTerms.cbegin(), questionTerms.cend());
    if (query.isEmpty() || limit < 1)
        return {};
    // Query terms with the same stem merge here: "decision" and "decisions" both give "decis",
    // which then counts once.
    QSet<QString> stemmedQuery;
    for (const QString& term : query)
        stemmedQuery.insert(fiveCharacterStem(term));
    const MeetingQuestionIntent intent(question);

    // The three indexes: passage terms, their stems, and one meeting document per record. The
    // passages of each record are indexed at once on the pool's threads, then joined in order.
    MeetingTermIndex passageIndex(query);
    MeetingTermIndex stemIndex(stemmedQuery, MeetingTermIndex::Matching::fiveCharacterStems);
    MeetingTermIndex meetingIndex(stemmedQuery, MeetingTermIndex::Matching::fiveCharacterStems);
    // Copies of the still empty indexes share their order of query terms, which append() needs
    // because it adds counts by position.
    std::vector<MeetingTermIndex> passageParts(size_t(records.size()), passageIndex);
    std::vector<MeetingTermIndex> stemParts(size_t(records.size()), stemIndex);
    parallelFor(records.size(), [&](qsizetype m) {
        if (cancellation.isCancelled())
            return;
        const MeetingPreparedRecord& record = *records[m];
        for (qsizetype p = 0; p < record.passages.size(); ++p) {
            passageParts[size_t(m)].addDocument(record.passageTerms[p]);
            stemParts[size_t(m)].addDocument(record.passageTerms[p]);
        }
    });
    // Must come before the join: a skipped record has empty parts, and its passages would shift
    // the later scores against the found list.
    if (cancellation.isCancelled())
        return {};
    // Passages stay in their records until they rank: (record, passage) per indexed passage.
    std::vector<std::pair<qsizetype, qsizetype>> found;
    for (qsizetype m = 0; m < records.size(); ++m) {
        const MeetingPreparedRecord& record = *records[m];
        // One document per record, even for a record without passages, so c[m] below belongs to
        // record m.
        meetingIndex.addDocument(record.meetingTerms);
        passageIndex.append(passageParts[size_t(m)]);
        stemIndex.append(stemParts[size_t(m)]);
        for (qsizetype p = 0; p < record.passages.size(); ++p)
            found.emplace_back(m, p);
    }
    if (found.empty() || cancellation.isCancelled())
        return {};
    const QList<double> b1 = passageIndex.scores();
    const QList<double> b2 = stemIndex.scores();
    const QList<double> c = meetingIndex.scores();

    std::vector<MeetingScoredPassage> ranked;
    for (size_t i = 0; i < found.size(); ++i) {
        const auto [m, p] = found[i];
        const MeetingQuestionPassage& passage = records[m]->passages[p];
        const double base = b1[qsizetype(i)] + kStemWeight * b2[qsizetype(i)];
        const double meetingScore = c[m];
        // A passage without any query term stays in when its meeting matches.
        if (base <= 0 && meetingScore <= 0)
            continue;
        // With base 2.0 and meeting score 1.0, a transcript turn gets 2.35 and a decision the
        // question asks for gets 2.35 × 1.5 = 3.525.
        const double score = (base + kMeetingWeight * meetingScore) * boost(passage.kind, intent);
        ranked.push_back({&passage, score});
    }
    sortByRank(ranked);

    QList<MeetingQuestionPassage> best;
    for (size_t i = 0; i < std::min<size_t>(size_t(limit), ranked.size()); ++i)
        best.append(*ranked[i].passage);
    return best;
}

QList<MeetingQuestionPassage> passages(const QString& question, const QList<MeetingRecord>& records, int limit,
                                       const LanguageIdentifier& languages, const CancellationToken& cancellation)
{
    if (!hasSearchTerms(question) || limit < 1)
        return {};
    // The transcript languages one record after the other, then the records prepared at once.
    QStringList transcriptLanguages;
    transcriptLanguages.reserve(records.size());
    for (const MeetingRecord& record : records) {
        if (cancellation.isCancelled())
            return {};
        transcriptLanguages.append(transcriptLanguage(record, languages));
    }
    QList<std::shared_ptr<const MeetingPreparedRecord>> ready(records.size());
    // data() detaches the list here, on one thread; the workers then write through the plain
    // pointer, each to its own slot.
    std::shared_ptr<const MeetingPreparedRecord>* const readyData = ready.data();
    parallelFor(records.size(), [&](qsizetype i) {
        if (!cancellation.isCancelled())
            readyData[i] = std::make_shared<const MeetingPreparedRecord>(prepared(records[i], transcriptLanguages[i]));
    });
    QList<MeetingQuestionPassage> best;
    // Slots skipped on cancellation stay null, so nothing is ranked then.
    if (!cancellation.isCancelled())
        best = passages(question, ready, limit, cancellation);
    // The prepared records are freed at once as well.
    parallelFor(ready.size(), [&](qsizetype i) { readyData[i].reset(); });
    return best;
}

} // namespace korvel::MeetingQuestionRetrieval
