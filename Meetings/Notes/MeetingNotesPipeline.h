#pragma once
// One notes run: a meeting's transcript turned into overview, decisions, topic sections and
// action items, each citing the segments it rests on, through a fixed series of stages that
// ask the language model one question at a time.

#include "Core/Cancellation.h"
#include "Meetings/Model/MeetingNoteTemplate.h"
#include "Meetings/Model/MeetingSpeaker.h"
#include "Meetings/Model/MeetingSummary.h"
#include "Meetings/Model/MeetingTranscriptSegment.h"
#include "Meetings/Notes/MeetingNotesGenerating.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace korvel {

class LanguageModelClient;

struct MeetingNotesRequest {
    QString title;
    QList<MeetingTranscriptSegment> transcript;
    QString localeIdentifier; // the transcript's language, "en_US"
    QList<MeetingSpeaker> speakers;
    QStringList attendees;
    QList<double> bookmarks; // seconds from the start of the recording
    MeetingNoteTemplate noteTemplate = MeetingNoteTemplate::automatic;
};

struct MeetingNotesOutcome {
    MeetingSummary summary;
    QStringList warnings; // sentences about parts that could not be summarised
};

namespace MeetingNotesPipeline {

// Fractions of the run from 0 to 1, never smaller than the one before; called on the
// run's worker.
using ProgressCallback = std::function<void(double)>;

// The sentence an outcome carries when some chunks could not be summarised.
QString skippedChunksWarning();

// Whether the text leaves a question open ("stays open", "maybe") rather than deciding it.
bool leavesQuestionOpen(const QString& text);

// A notes pipeline: the model every call goes through and the token bounds of chunks and
// lines. Holds nothing between runs.
struct Pipeline {
    static constexpr int kMaximumChunkTokens = 800;
    static constexpr int kMaximumLineTokens = 360;

    std::shared_ptr<MeetingNotesGenerating> model;
    int maximumChunkTokens = kMaximumChunkTokens;
    int maximumLineTokens = kMaximumLineTokens;

    // The pipeline every caller runs: the local language model with the context size the
    // server reports (4096 when it reports none), cancelled with `token`. Blocks.
    static Pipeline onLocalModel(std::shared_ptr<LanguageModelClient> client, CancellationToken token);

    // Runs the stages on the calling worker, one model call at a time. Without lines the
    // empty summary with the resolved template, without progress or model call. Throws
    // Failure<MeetingAnalysisError> invalidSummary when no chunk gave notes,
    // MeetingNotesFailure when the model is unavailable, Cancelled when `token` is
    // cancelled; never a partial outcome.
    MeetingNotesOutcome summarize(const MeetingNotesRequest& request, const ProgressCallback& progress,
                                  const CancellationToken& token) const;
};

} // namespace MeetingNotesPipeline

} // namespace korvel
