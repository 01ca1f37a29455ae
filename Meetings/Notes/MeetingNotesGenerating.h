#pragma once
// The notes pipeline's view of the language model: one typed question per stage, plus
// the context size and token counts that chunk planning needs.

#include "Meetings/Notes/MeetingNotesCall.h"
#include "Meetings/Notes/MeetingNotesDraft.h"

#include <QList>
#include <QString>

namespace korvel {

class MeetingNotesGenerating {
public:
    virtual ~MeetingNotesGenerating() = default;

    // The model's context window, in tokens.
    virtual int contextSize() const = 0;
    // Tokens `text` takes as a prompt. Never fails: falls back to an estimate.
    virtual int tokenCount(const QString& text) = 0;
    // Tokens taken by `instructions` and the call's answer schema. Never fails.
    virtual int fixedTokens(MeetingNotesCall call, const QString& instructions) = 0;

    // The answer operations block their worker and throw MeetingNotesFailure or Cancelled.
    // Each is a call of its own: nothing of an earlier exchange is carried over.
    virtual MeetingNotesDraft chunkNotes(const QString& instructions, const QString& prompt) = 0;
    virtual QList<MeetingNotesStatementReview> review(const QString& instructions, const QString& prompt) = 0;
    // Titles as rewrites: number and title.
    virtual QList<MeetingNotesRewrite> titles(const QString& instructions, const QString& prompt) = 0;
    virtual QList<MeetingNotesBullet> overview(const QString& instructions, const QString& prompt) = 0;
    // The chosen item numbers as the model gave them.
    virtual QList<int> selection(const QString& instructions, const QString& prompt) = 0;
    virtual QList<MeetingNotesFinalAction> actions(const QString& instructions, const QString& prompt) = 0;
    virtual QList<MeetingNotesRewrite> subjects(const QString& instructions, const QString& prompt) = 0;
    virtual MeetingNotesDraft::Item markedMoment(const QString& instructions, const QString& prompt) = 0;
};

} // namespace korvel
