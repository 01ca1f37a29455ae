#pragma once
// Reading a meeting in chunks: the chunk call's instructions, the line budget within the
// model's context, the queue that sends chunks one by one and splits, retries or skips
// those that fail, and the chunk answers turned into verified notes.

#include "Core/Cancellation.h"
#include "Meetings/Model/MeetingNoteTemplate.h"
#include "Meetings/Model/MeetingSummary.h"
#include "Meetings/Notes/MeetingCommitmentLanguage.h"
#include "Meetings/Notes/MeetingNotesCandidate.h"
#include "Meetings/Notes/MeetingNotesGenerating.h"
#include "Meetings/Notes/MeetingNotesLine.h"
#include "Meetings/Notes/MeetingNotesProgress.h"
#include "Meetings/Notes/MeetingNotesTopics.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

namespace korvel::MeetingNotesPipeline {

// What goes before a chunk's lines in its prompt, after the header.
inline constexpr char16_t kExcerptHeading[] = u"Transcript excerpt:\n";

// The instructions of the chunk call for the template (never automatic), with the sentence
// on marked lines when `hasMarks`, in the language named `language`.
QString chunkInstructions(MeetingNoteTemplate noteTemplate, bool hasMarks, const QString& language);

// The first ⌊n/2⌋ lines and the rest.
std::pair<QList<Line>, QList<Line>> halves(const QList<Line>& lines);

struct ChunkBudget {
    int available = 0; // tokens a whole prompt may take
    int budget = 0;    // tokens a chunk's lines may take together, 200 to the maximum
};

ChunkBudget chunkBudget(int contextSize, int fixedTokens, int headerTokens, int maximumChunkTokens);

// Each line's cost: its prompt text's byte estimate scaled by `measuredTokens` (the model's
// count of all line texts) over the estimates' sum, the factor held to 0.5 … 1.5, rounded up.
QList<int> lineCosts(const QList<Line>& lines, int measuredTokens);

struct AnsweredChunk {
    QList<Line> lines;
    MeetingNotesDraft draft;
};

struct ChunkAnswers {
    QList<AnsweredChunk> answered; // in transcript order
    int skipped = 0;               // chunks given up
    int total = 0;                 // chunks planned, plus one per split
};

// Sends `lines` to the model chunk by chunk, reporting up to 0.8 of the run's progress. A
// chunk whose prompt is too large, or that overflows the context, is split; one that fails
// otherwise is split once into flagged halves when it has 4 lines or more, else skipped.
// An unavailable model ends the step with that MeetingNotesFailure; a cancellation throws
// Cancelled, also when found after a failed call.
ChunkAnswers answeredChunks(MeetingNotesGenerating& model, const QList<Line>& lines, const QString& header,
                            const QString& instructions, int maximumChunkTokens, Progress& progress,
                            const CancellationToken& token);

struct ChunkResults {
    QList<ChunkNotes> notes;            // one entry per answered chunk, also without points
    QList<MeetingInsight> decisions;    // chunk after chunk
    QList<Candidate> candidates;        // chunk after chunk, topic set to the chunk's title
    QHash<int, QString> lineTopics;     // line number to the title of the first chunk holding it
    int skipped = 0;
};

// The verified points, decisions and action candidates of the answered chunks. An action
// whose quoted sentence brushes the task aside gives no candidate. `notes` is empty only
// when no chunk was answered.
ChunkResults chunkResults(const ChunkAnswers& answers, const LineMap& lines, const QString& meetingTitle,
                          const MeetingCommitmentLanguage& language);

} // namespace korvel::MeetingNotesPipeline
