#pragma once
// The sentence-level pass for follow-up tasks the chunk notes missed: promises and accepted
// requests no candidate covers, judged by the language model in small batches and kept as
// candidates only through the chunk actions' checks. Also the small-talk filter for the
// points of English notes.

#include "Core/Cancellation.h"
#include "Meetings/Notes/MeetingCommitmentLanguage.h"
#include "Meetings/Notes/MeetingNotesCandidate.h"
#include "Meetings/Notes/MeetingNotesGenerating.h"
#include "Meetings/Notes/MeetingNotesLine.h"
#include "Meetings/Notes/MeetingNotesTopics.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvel::MeetingNotesPipeline {

// One sentence to be judged.
struct Statement {
    int line = 0;
    IndexRange tokens; // the sentence's positions in the line's tokens
    QString text;
    std::optional<int> requestLine; // for an accepted request: the line that asked
    QString requestText;            // the sentence that asked; empty for a promise
    QString context;                // what precedes the sentence, for the model

    bool operator==(const Statement&) const = default;
};

// For English locales: each chunk's points without the small talk that shares fewer than
// two topic words with the rest of the notes and `context`. Other locales: unchanged.
QList<ChunkNotes> withoutSmallTalk(const QList<ChunkNotes>& sections, const QStringList& context,
                                   const QString& localeIdentifier);

// The first `limit` promises and accepted requests, in line and sentence order, that no
// candidate covers, continues or points back to, and that no hedge or dismissal weakens.
QList<Statement> uncoveredStatements(const QList<Line>& lines, const QList<Candidate>& candidates,
                                     const MeetingCommitmentLanguage& language, int limit);

// The statements the model judges to be tasks, as candidates marked as from the review and
// topped with their line's topic. A failed batch is lost; a cancellation throws Cancelled.
QList<Candidate> reviewed(const QList<Statement>& statements, const LineMap& lines, const QHash<int, QString>& topics,
                          const QString& header, const QString& language,
                          const MeetingCommitmentLanguage& commitments, MeetingNotesGenerating& model,
                          const CancellationToken& token);

} // namespace korvel::MeetingNotesPipeline
