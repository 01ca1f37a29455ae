#pragma once
// A notes model for stage tests: answers or errors scripted per call, in order, and a
// record of every call's instructions and prompt.

#include "Meetings/Notes/MeetingNotesError.h"
#include "Meetings/Notes/MeetingNotesGenerating.h"

#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <variant>

namespace korvel::test {

class ScriptedNotesModel final : public MeetingNotesGenerating {
public:
    struct Call {
        MeetingNotesCall call;
        QString instructions;
        QString prompt;
    };
    // An answer of the call's type, an error thrown as MeetingNotesFailure, or any other
    // exception (Cancelled) thrown as it is.
    using Answer = std::variant<MeetingNotesDraft, MeetingNotesDraft::Item, QList<MeetingNotesStatementReview>,
                                QList<MeetingNotesRewrite>, QList<MeetingNotesBullet>, QList<int>,
                                QList<MeetingNotesFinalAction>, MeetingNotesError, std::exception_ptr>;

    explicit ScriptedNotesModel(int contextSize = 4096) : m_contextSize(contextSize) {}

    // Adds `answer` to the answers of `call`, given out in order. A call with no answer
    // left fails the test and throws MeetingNotesFailure(other).
    void script(MeetingNotesCall call, Answer answer);
    // Answers every later call of `call` with `respond` once its scripted answers are used up.
    void respondWith(MeetingNotesCall call, std::function<Answer(const Call&)> respond);
    // Token counts come from `count` (default: the notes model's byte estimates, which also
    // give the fixed tokens).
    void countTokensWith(std::function<int(const QString&)> count);

    QList<Call> calls() const;
    QList<Call> calls(MeetingNotesCall call) const;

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

private:
    template <typename T>
    T answer(MeetingNotesCall call, const QString& instructions, const QString& prompt);

    const int m_contextSize;
    mutable std::mutex m_mutex;
    std::map<MeetingNotesCall, QList<Answer>> m_answers;
    std::map<MeetingNotesCall, std::function<Answer(const Call&)>> m_responders;
    std::function<int(const QString&)> m_count;
    QList<Call> m_calls;
};

} // namespace korvel::test
