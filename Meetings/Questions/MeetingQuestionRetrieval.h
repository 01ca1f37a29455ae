#pragma once
// Passages of saved meetings ranked for a typed question, on the device and without a
// stored index: every call builds its indexes for the question from the meetings it is
// given, prepared afresh or kept from earlier questions (MeetingPassageCache).

#include "Core/Cancellation.h"
#include "Meetings/Model/MeetingRecord.h"
#include "Meetings/Questions/MeetingPreparedRecord.h"
#include "Meetings/Questions/MeetingQuestionPassage.h"
#include "Platform/LanguageIdentification/LanguageIdentifier.h"

#include <QList>
#include <QString>

#include <memory>

namespace korvel::MeetingQuestionRetrieval {

// Whether `question` holds a term to search for; without one, passages() finds nothing.
bool hasSearchTerms(const QString& question);

// At most `limit` passages of `records` that best answer `question`, best first. A question
// that names a meeting (its title, attendees, speakers or topics) brings in that meeting's
// passages. Empty for a question without usable terms, a limit below 1, records with nothing
// to index, and a cancelled token (checked before each record; never a partial list).
// Pure; callable from any thread.
QList<MeetingQuestionPassage> passages(const QString& question,
                                       const QList<std::shared_ptr<const MeetingPreparedRecord>>& records, int limit,
                                       const CancellationToken& cancellation = {});

// The same over records prepared during the call.
QList<MeetingQuestionPassage> passages(const QString& question, const QList<MeetingRecord>& records, int limit,
                                       const LanguageIdentifier& languages,
                                       const CancellationToken& cancellation = {});

} // namespace korvel::MeetingQuestionRetrieval
