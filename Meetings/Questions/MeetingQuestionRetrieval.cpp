#include "Meetings/Questions/MeetingQuestionRetrieval.h"

#include "Meetings/Questions/MeetingPassageRanking.h"
#include "Meetings/Questions/MeetingQuestionIntent.h"
#include "Meetings/Questions/MeetingQuestionTerms.h"
#include "Meetings/Questions/MeetingRecordPassages.h"
#include "Meetings/Questions/MeetingTermIndex.h"

#include <QSet>

namespace korvel::MeetingQuestionRetrieval {

namespace {

constexpr double kStemWeight = 0.6;
constexpr double kMeetingWeight = 0.35;
constexpr double kNoteBoost = 1.05;
constexpr double kIntentBoost = 1.5;

// Title, attendees, the speakers' stored names and the topics, for matching a question
// that names the meeting rather than what was said.
QString meetingDocumentText(const MeetingRecord& record)
{
    QStringList parts{record.event.title};
    parts += record.event.attendees;
    for (const MeetingSpeaker& speaker : record.speakers)
        parts.append(speaker.name);
    parts += record.categories;
    return parts.join(u' ');
}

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

QList<MeetingQuestionPassage> passages(const QString& question, const QList<MeetingRecord>& records, int limit,
                                       const LanguageIdentifier& languages, const CancellationToken& cancellation)
{
    const QStringList questionTerms = terms(question);
    const QSet<QString> query(questionTerms.cbegin(), questionTerms.cend());
    if (query.isEmpty() || limit < 1)
        return {};
    QSet<QString> stemmedQuery;
    for (const QString& term : query)
        stemmedQuery.insert(fiveCharacterStem(term));
    const MeetingQuestionIntent intent(question);

    // The three indexes: passage terms, their stems, and one meeting document per record.
    MeetingTermIndex passageIndex(query);
    MeetingTermIndex stemIndex(stemmedQuery, MeetingTermIndex::Matching::fiveCharacterStems);
    MeetingTermIndex meetingIndex(stemmedQuery, MeetingTermIndex::Matching::fiveCharacterStems);
    QList<MeetingQuestionPassage> found;
    QList<qsizetype> meetingOf;
    for (qsizetype m = 0; m < records.size(); ++m) {
        if (cancellation.isCancelled())
            return {};
        const MeetingRecord& record = records[m];
        meetingIndex.addDocument(terms(meetingDocumentText(record)));
        for (MeetingQuestionPassage& passage : passages(record, languages)) {
            // The speaker label is indexed with the text.
            const QStringList passageTerms = terms(passage.text + u' ' + passage.speaker);
            passageIndex.addDocument(passageTerms);
            stemIndex.addDocument(passageTerms);
            meetingOf.append(m);
            found.append(std::move(passage));
        }
    }
    if (found.isEmpty() || cancellation.isCancelled())
        return {};
    const QList<double> b1 = passageIndex.scores();
    const QList<double> b2 = stemIndex.scores();
    const QList<double> c = meetingIndex.scores();

    QList<MeetingRankedPassage> ranked;
    for (qsizetype i = 0; i < found.size(); ++i) {
        const double base = b1[i] + kStemWeight * b2[i];
        const double meetingScore = c[meetingOf[i]];
        if (base <= 0 && meetingScore <= 0)
            continue;
        const double score = (base + kMeetingWeight * meetingScore) * boost(found[i].kind, intent);
        ranked.append({std::move(found[i]), score});
    }
    sortByRank(ranked);

    QList<MeetingQuestionPassage> best;
    for (qsizetype i = 0; i < std::min<qsizetype>(limit, ranked.size()); ++i)
        best.append(std::move(ranked[i].passage));
    return best;
}

} // namespace korvel::MeetingQuestionRetrieval
