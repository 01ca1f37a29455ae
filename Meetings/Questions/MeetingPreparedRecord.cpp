#include "Meetings/Questions/MeetingPreparedRecord.h"

#include "Meetings/Questions/MeetingQuestionTerms.h"
#include "Meetings/Questions/MeetingRecordPassages.h"

#include <QSet>

namespace korvel::MeetingQuestionRetrieval {

namespace {

// Equal terms of one record share one string, so a kept record holds each distinct word once.
class TermPool {
public:
    QStringList shared(QStringList terms)
    {
        for (QString& term : terms) {
            const auto known = m_terms.constFind(term);
            if (known != m_terms.cend())
                term = *known;
            else
                m_terms.insert(term);
        }
        return terms;
    }

private:
    QSet<QString> m_terms;
};

} // namespace

MeetingPreparedRecord prepared(const MeetingRecord& record, const LanguageIdentifier& languages)
{
    return prepared(record, transcriptLanguage(record, languages));
}

MeetingPreparedRecord prepared(const MeetingRecord& record, const QString& language)
{
    TermPool pool;
    MeetingPreparedRecord out;
    out.meetingTerms = pool.shared(terms(meetingNamingText(record)));
    out.passages = passages(record, language);
    out.passageTerms.reserve(out.passages.size());
    // The speaker label is indexed with the text.
    for (const MeetingQuestionPassage& passage : out.passages)
        out.passageTerms.append(pool.shared(terms(passage.text + u' ' + passage.speaker)));
    return out;
}

} // namespace korvel::MeetingQuestionRetrieval
