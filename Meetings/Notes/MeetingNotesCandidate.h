#pragma once
// An action the chunk notes found, kept as a candidate only when the transcript shows the
// commitment: a first-person promise near the quote, or a request answered with a yes by
// another speaker.

#include "Meetings/Notes/MeetingCommitmentLanguage.h"
#include "Meetings/Notes/MeetingNotesDraft.h"
#include "Meetings/Notes/MeetingNotesLine.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvel::MeetingNotesPipeline {

struct Candidate {
    QString task;
    std::optional<QString> owner;          // only when the cited lines name it
    std::optional<QString> dueText;        // only when the words near the quote hold it
    std::optional<QString> ownerSpeakerID; // the speaker of the accepting line
    QStringList segmentIDs;
    QList<int> lines;  // every line the candidate rests on, ascending
    int line = 0;      // the accepting line, else the quote line
    QString quote;
    int quoteLine = 0; // the line of the first verified quote word
    IndexRange quoteTokens;
    QString topic;     // the chunk's title, set by the caller
    bool fromReview = false;

    bool operator==(const Candidate&) const = default;
};

// The action as a candidate, or nullopt when it is no commitment or accepted request, its
// quote is not found, or nothing near the quote promises it. Only lines in `allowed` and
// in `lines` are read.
std::optional<Candidate> candidate(const MeetingNotesDraft::Action& action, const QSet<int>& allowed,
                                   const LineMap& lines, const MeetingCommitmentLanguage& language);

} // namespace korvel::MeetingNotesPipeline
