#pragma once
// An answerer for the ask model's tests: the state of the language model is set by the
// test, and each question waits until the test releases it with an answer or a failure
// sentence. It notes each question it was asked and whether that ran on the main thread.

#include "Meetings/Questions/MeetingQuestionAnswering.h"

#include <QCoreApplication>
#include <QThread>

#include <condition_variable>
#include <map>
#include <mutex>
#include <variant>

namespace korvel::test {

class ScriptedAnswerer final : public MeetingQuestionAnswering {
public:
    using Outcome = std::variant<MeetingAnswer, QString>; // an answer, or the failure's sentence

    std::atomic<MeetingIntelligence> state{MeetingIntelligence::available};

    MeetingIntelligence intelligence(const QString&) override { return state; }

    MeetingAnswer answer(const QString& question, const QList<MeetingQuestionPassage>&, const QString&,
                         const CancellationToken&) override
    {
        std::unique_lock lock(m_mutex);
        m_asked.append(question);
        m_onMainThread = m_onMainThread || QThread::currentThread() == QCoreApplication::instance()->thread();
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_outcomes.count(question) > 0; });
        const Outcome outcome = m_outcomes.at(question);
        if (const auto* sentence = std::get_if<QString>(&outcome))
            throw MeetingQuestionFailure(MeetingQuestionError::unavailable, *sentence);
        return std::get<MeetingAnswer>(outcome);
    }

    // Lets the request for `question` end with `outcome`, now or when it is asked.
    void release(const QString& question, Outcome outcome)
    {
        std::lock_guard lock(m_mutex);
        m_outcomes.insert_or_assign(question, std::move(outcome));
        m_changed.notify_all();
    }
    bool waitUntilAsked(qsizetype count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_asked.size() >= count; });
    }
    QStringList asked() const
    {
        std::lock_guard lock(m_mutex);
        return m_asked;
    }
    bool answeredOnMainThread() const
    {
        std::lock_guard lock(m_mutex);
        return m_onMainThread;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<QString, Outcome> m_outcomes;
    QStringList m_asked;
    bool m_onMainThread = false;
};

} // namespace korvel::test
