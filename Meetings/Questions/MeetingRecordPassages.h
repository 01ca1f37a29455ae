#pragma once
// A saved meeting cut into question passages: its note points, decisions, open and done
// action items, and its transcript turns in clean wording.

#include "Meetings/Model/MeetingRecord.h"
#include "Meetings/Questions/MeetingQuestionPassage.h"
#include "Platform/LanguageIdentification/LanguageIdentifier.h"

#include <QList>
#include <QString>

namespace korvel::MeetingQuestionRetrieval {

// All passages of `record`: overview points, section points, decisions, action items that
// are not dismissed, then transcript turns. Turns are cleaned in the transcript's language.
QList<MeetingQuestionPassage> passages(const MeetingRecord& record, const LanguageIdentifier& languages);
// The same with the turns cleaned in `language`, as transcriptLanguage() gives it.
QList<MeetingQuestionPassage> passages(const MeetingRecord& record, const QString& language);

// The lower-case ISO 639-1 code of the language of the start of the transcript, or ""
// when no language is found with enough confidence.
QString transcriptLanguage(const MeetingRecord& record, const LanguageIdentifier& languages);

} // namespace korvel::MeetingQuestionRetrieval
