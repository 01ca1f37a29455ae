#pragma once
// How a reply of the language model becomes an answer: the label that names a passage in
// prompts, the clean-up of citation markers, answers that decline, quotes checked against
// their passages, the choice of citations and the reading of the check call's verdict.
// All pure; callable from any thread.

#include "Meetings/Questions/MeetingAnswer.h"

#include <QList>
#include <QSet>
#include <QString>

namespace korvel::MeetingAnswerValidation {

// "Your saved meetings don't seem to cover that.", in the current language.
QString unansweredText();
MeetingAnswer unansweredAnswer();

// "<title on one line, 80 characters>, <medium date>, <speaker>"; an action item reads
// "action item" and " owned by <owner>" when it has an owner.
QString source(const MeetingQuestionPassage& passage);

// `answer` without citation markers ("[2]", "(notes 3, 4)") and the blanks they leave
// before punctuation, trimmed.
QString cleanedAnswer(const QString& answer);

// True when the answer says the passages do not hold the fact ("not discussed",
// "can't tell"), matched on whole folded words.
bool declines(const QString& answer);

// True when `quote` is found in `text` word for word, or when at least 5 consecutive
// words of it, and at least 60 % of its words, are. A quote under 3 characters never is.
bool quoteMatches(const QString& quote, const QString& text);

// The share of `terms` found among the retrieval terms of the passage's text and title.
double overlap(const QSet<QString>& terms, const MeetingQuestionPassage& passage);

// The reply checked against the numbered passages (passage n at position n - 1): quotes
// not found in their passage, numbers outside the list and repeated passages cite nothing;
// without evidence, a passage that holds 60 % of the answer's new terms is cited. Answers
// that decline, clean to nothing or cite nothing become the unanswered answer.
MeetingAnswer validated(const QList<MeetingAnswerEvidence>& evidence, const QString& answer,
                        const QList<MeetingQuestionPassage>& passages, const QString& question);

// One quote per citation, in citation order: the first verified quote of the reply for
// that passage, or the passage's whole text.
QList<MeetingAnswerQuote> supportingQuotes(const QList<MeetingAnswerEvidence>& evidence,
                                           const QList<MeetingQuestionPassage>& citations,
                                           const QList<MeetingQuestionPassage>& passages);

// The check's quote numbers (from 1) as positions (from 0) into `quoteCount` quotes, in
// order; numbers outside the list and repeats are dropped.
QList<int> confirmedPositions(const QList<int>& supporting, qsizetype quoteCount);

} // namespace korvel::MeetingAnswerValidation
