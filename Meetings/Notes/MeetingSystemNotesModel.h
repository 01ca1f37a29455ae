#pragma once
// The notes model of one notes run, on the local language-model server. Once a call of
// the run finds the model unavailable, the run's later calls fail at once with the same
// error instead of waiting out the time limit again.

#include "Core/Cancellation.h"
#include "Meetings/Notes/MeetingNotesGenerating.h"
#include "Platform/LanguageModel/LanguageModelClient.h"

#include <atomic>
#include <memory>

namespace korvel {

class MeetingSystemNotesModel final : public MeetingNotesGenerating {
public:
    // The context size when the server does not tell.
    static constexpr int kDefaultContextSize = 4096;

    // `token` is the run's: cancelling it aborts the call in flight.
    MeetingSystemNotesModel(std::shared_ptr<LanguageModelClient> client, int contextSize,
                            CancellationToken token = {});
    // A model for a new run, with the server's context size or kDefaultContextSize. Blocks.
    static std::unique_ptr<MeetingSystemNotesModel> forRun(std::shared_ptr<LanguageModelClient> client,
                                                           CancellationToken token = {});

    int contextSize() const override { return m_contextSize; }
    int tokenCount(const QString& text) override;
    int fixedTokens(MeetingNotesCall call, const QString& instructions) override;

    MeetingNotesDraft chunkNotes(const QString& instructions, const QString& prompt) override;
    QList<MeetingNotesStatementReview> review(const QString& instructions, const QString& prompt) override;
    QList<MeetingNotesRewrite> titles(const QString& instructions, const QString& prompt) override;
    QList<MeetingNotesBullet> overview(const QString& instructions, const QString& prompt) override;
    QList<int> selection(const QString& instructions, const QString& prompt) override;
    QList<MeetingNotesFinalAction> actions(const QString& instructions, const QString& prompt) override;
    QList<MeetingNotesRewrite> subjects(const QString& instructions, const QString& prompt) override;
    MeetingNotesDraft::Item markedMoment(const QString& instructions, const QString& prompt) override;

    // Where tokens cannot be counted: a text at UTF-8 bytes × 10 / 33 + 2, and a call's
    // instructions and schema at the instructions' bytes × 10 / 33 + the call's fixed cost.
    static int estimatedTokens(const QString& text);
    static int estimatedFixedTokens(MeetingNotesCall call, const QString& instructions);

private:
    Json respond(MeetingNotesCall call, const QString& instructions, const QString& prompt);
    // The answer to `call` as `read` makes it of the JSON.
    template <typename Read>
    auto answered(MeetingNotesCall call, const QString& instructions, const QString& prompt, Read read)
        -> decltype(read(Json()));
    std::optional<int> countedTokens(const QString& text);

    std::shared_ptr<LanguageModelClient> m_client;
    int m_contextSize;
    CancellationToken m_token;
    std::atomic<bool> m_unavailable{false};
};

} // namespace korvel
