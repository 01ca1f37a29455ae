#pragma once
// What question retrieval needs of one saved meeting whatever the question: its passages
// with their index terms, and the terms of the meeting itself.

#include "Meetings/Model/MeetingRecord.h"
#include "Meetings/Questions/MeetingQuestionPassage.h"
#include "Platform/LanguageIdentification/LanguageIdentifier.h"

#include <QList>
#include <QStringList>

namespace korvel {

struct MeetingPreparedRecord {
    QList<MeetingQuestionPassage> passages;
    QList<QStringList> passageTerms; // per passage: the terms of its text and speaker label
    QStringList meetingTerms;        // the terms of the title, attendees, speaker names and topics

    bool operator==(const MeetingPreparedRecord&) const = default;
};

namespace MeetingQuestionRetrieval {

// `record` cut into passages and terms. Reads the id, title, attendees, start, speakers,
// topics, transcript and notes of `record`, nothing else (MeetingPassageCache relies on it).
MeetingPreparedRecord prepared(const MeetingRecord& record, const LanguageIdentifier& languages);
// The same with the transcript cleaned in `language`, as transcriptLanguage() gives it.
MeetingPreparedRecord prepared(const MeetingRecord& record, const QString& language);

} // namespace MeetingQuestionRetrieval

} // namespace korvel
