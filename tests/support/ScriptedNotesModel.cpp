/*
 * Plays a notes model from answers a test sets up beforehand. Each model method passes its call
 * kind and result type to answer(), which records the call, picks a queued answer or else asks a
 * responder, and returns the value or throws. The mutex guards the queues, responders, counter and
 * call record, and is released before a test's own function runs, so that function may use this
 * object again.
 */
#include "tests/support/ScriptedNotesModel.h"

#include "Meetings/Notes/MeetingSystemNotesModel.h"

#include <gtest/gtest.h>

namespace korvel::test {

// Answers queue up per call kind and are used once each, in the order they were scripted.
void ScriptedNotesModel::script(MeetingNotesCall call, Answer answer)
{
    std::lock_guard lock(m_mutex);
    m_answers[call].append(std::move(answer));
}

// One responder is kept per call kind, a later one replacing the earlier. It answers only while
// that kind's queue is empty: with two scripted reviews, the third review is the first to reach
// it.
void ScriptedNotesModel::respondWith(MeetingNotesCall call, std::function<Answer(const Call&)> respond)
{
    std::lock_guard lock(m_mutex);
    m_responders[call] = std::move(respond);
}

void ScriptedNotesModel::countTokensWith(std::function<int(const QString&)> count)
{
    std::lock_guard lock(m_mutex);
    m_count = std::move(count);
}

QList<ScriptedNotesModel::Call> ScriptedNotesModel::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

// Takes no lock itself: it filters the copy that calls() makes under the lock.
QList<ScriptedNotesModel::Call> ScriptedNotesModel::calls(MeetingNotesCall call) const
{
    QList<Call> matching;
    for (const Call& recorded : calls()) {
        if (recorded.call == call)
            matching.append(recorded);
    }
    return matching;
}

int ScriptedNotesModel::tokenCount(const QString& text)
{
    std::function<int(const QString&)> count;
    {
        std::lock_guard lock(m_mutex);
        count = m_count;
    }
    // An unset or empty counter falls back to the system model's estimate.
    return count ? count(text) : MeetingSystemNotesModel::estimatedTokens(text);
}

// A counter set with countTokensWith() has no effect here.
int ScriptedNotesModel::fixedTokens(MeetingNotesCall call, const QString& instructions)
{
    return MeetingSystemNotesModel::estimatedFixedTokens(call, instructions);
}

template <typename T>
T ScriptedNotesModel::answer(MeetingNotesCall call, const QString& instructions, const QString& prompt)
{
    const Call recorded{call, instructions, prompt};
    std::optional<Answer> next;
    std::function<Answer(const Call&)> respond;
    {
        std::lock_guard lock(m_mutex);
        // Recording and taking the answer share one lock, so calls from several threads get queued
        // answers in the order they are recorded. Calls that end in a throw are recorded as well.
        m_calls.append(recorded);
        if (auto& queue = m_answers[call]; !queue.isEmpty())
            next = queue.takeFirst();
        else if (auto found = m_responders.find(call); found != m_responders.end())
            respond = found->second;
    }
    if (!next && respond)
        next = respond(recorded);
    if (!next) {
        // Fails the test as well as throwing, because the code under test may handle the exception
        // and hide the gap in the script. A scripted error, below, throws without failing the
        // test.
        ADD_FAILURE() << "no scripted answer for " << callName(call).toStdString();
        throw MeetingNotesFailure(MeetingNotesError::other);
    }
    if (auto* error = std::get_if<MeetingNotesError>(&*next))
        throw MeetingNotesFailure(*error);
    if (auto* exception = std::get_if<std::exception_ptr>(&*next))
        std::rethrow_exception(*exception);
    // T must be exactly the type held in the answer. An answer of another type has already left
    // the queue when the mismatch is reported.
    if (auto* value = std::get_if<T>(&*next))
        return *value;
    ADD_FAILURE() << "the scripted answer for " << callName(call).toStdString() << " has the wrong type";
    throw MeetingNotesFailure(MeetingNotesError::other);
}

MeetingNotesDraft ScriptedNotesModel::chunkNotes(const QString& instructions, const QString& prompt)
{
    return answer<MeetingNotesDraft>(MeetingNotesCall::chunkNotes, instructions, prompt);
}

QList<MeetingNotesStatementReview> ScriptedNotesModel::review(const QString& instructions, const QString& prompt)
{
    return answer<QList<MeetingNotesStatementReview>>(MeetingNotesCall::review, instructions, prompt);
}

QList<MeetingNotesRewrite> ScriptedNotesModel::titles(const QString& instructions, const QString& prompt)
{
    return answer<QList<MeetingNotesRewrite>>(MeetingNotesCall::titles, instructions, prompt);
}

QList<MeetingNotesBullet> ScriptedNotesModel::overview(const QString& instructions, const QString& prompt)
{
    return answer<QList<MeetingNotesBullet>>(MeetingNotesCall::overview, instructions, prompt);
}

QList<int> ScriptedNotesModel::selection(const QString& instructions, const QString& prompt)
{
    return answer<QList<int>>(MeetingNotesCall::selection, instructions, prompt);
}

QList<MeetingNotesFinalAction> ScriptedNotesModel::actions(const QString& instructions, const QString& prompt)
{
    return answer<QList<MeetingNotesFinalAction>>(MeetingNotesCall::actions, instructions, prompt);
}

// Shares its result type with titles() but not its queue: an answer scripted for titles is never
// handed out here.
QList<MeetingNotesRewrite> ScriptedNotesModel::subjects(const QString& instructions, const QString& prompt)
{
    return answer<QList<MeetingNotesRewrite>>(MeetingNotesCall::subjects, instructions, prompt);
}

// Expects a single Item; a whole MeetingNotesDraft scripted for this call counts as the wrong
// type.
MeetingNotesDraft::Item ScriptedNotesModel::markedMoment(const QString& instructions, const QString& prompt)
{
    return answer<MeetingNotesDraft::Item>(MeetingNotesCall::markedMoment, instructions, prompt);
}

} // namespace korvel::test
