#pragma once
// The answer to a question about saved meetings, the quotes a reply gives for it, and the
// error that says the local language model cannot answer.

#include "Core/KorvelError.h"
#include "Meetings/Questions/MeetingQuestionPassage.h"

#include <QList>
#include <QString>

namespace korvel {

// Unanswered answers carry one of the fixed sentences and no citations; answered ones cite
// at least one passage.
struct MeetingAnswer {
    QString text;
    QList<MeetingQuestionPassage> citations; // in the order the check confirmed them
    bool isUnanswered = false;

    bool operator==(const MeetingAnswer&) const = default;
};

// One quote of a reply: the passage's number in the prompt (from 1) and the quoted text.
struct MeetingAnswerEvidence {
    int passage = 0;
    QString quote;

    bool operator==(const MeetingAnswerEvidence&) const = default;
};

// A cited passage with the quote that supports it, as the check call reads them.
struct MeetingAnswerQuote {
    MeetingQuestionPassage passage;
    QString quote;

    bool operator==(const MeetingAnswerQuote&) const = default;
};

enum class MeetingQuestionError {
    unavailable, // the local language model cannot answer; the failure carries the reason
};

QString errorMessage(MeetingQuestionError error);

using MeetingQuestionFailure = Failure<MeetingQuestionError>;

} // namespace korvel
