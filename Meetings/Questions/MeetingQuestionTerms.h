#pragma once
// The index terms of question retrieval: folded words, CJK text as overlapping character
// pairs, stopwords removed. The one term function of ranking and of the answer checks.

#include <QSet>
#include <QString>
#include <QStringList>

namespace korvel::MeetingQuestionRetrieval {

// The index terms of `text`, in text order with repeats: words of at least two characters
// and CJK character pairs (a lone CJK character stands for itself), minus stopwords.
QStringList terms(const QString& text);

// Common words of ten languages, as folded terms; built once, shared by all threads.
const QSet<QString>& stopwords();

// `term` cut to its first five characters when it is longer and holds no numeric
// character ("decisions" → "decis"; "q3budget" and "team" stay whole).
QString fiveCharacterStem(const QString& term);

} // namespace korvel::MeetingQuestionRetrieval
