#pragma once
// What the ask model needs of an answerer: whether the local language model can answer,
// and an answer to a question from ranked passages.

#include "Core/Cancellation.h"
#include "Meetings/Analysis/MeetingIntelligence.h"
#include "Meetings/Questions/MeetingAnswer.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvel {

class MeetingQuestionAnswering {
public:
    virtual ~MeetingQuestionAnswering() = default;
    // The state of the local language model from its last look; never waits. Any thread.
    virtual MeetingIntelligence intelligence(const QString& localeIdentifier) = 0;
    // The answer to `question` from `passages` (best first). Blocks the calling worker.
    // Throws MeetingQuestionFailure when the model cannot answer, or Cancelled.
    virtual MeetingAnswer answer(const QString& question, const QList<MeetingQuestionPassage>& passages,
                                 const QString& localeIdentifier, const CancellationToken& token) = 0;

    // The sentence that says why questions cannot be answered, or none when they can.
    std::optional<QString> unavailableReason(const QString& localeIdentifier);
};

// The sentence for each state of the language model; none for `available`.
std::optional<QString> questionsUnavailableReason(MeetingIntelligence state);

} // namespace korvel
