#include "Core/SerialWorker.h"

#include <QtGlobal>

#include <algorithm>

#include <pthread.h>

namespace korvel {

SerialWorker::SerialWorker(QString name) : m_name(std::move(name))
{
    m_thread = std::thread([this] { loop(); });
    // Linux thread names hold 15 characters; keep the distinctive tail.
    const QByteArray label = m_name.toUtf8().right(15);
    pthread_setname_np(m_thread.native_handle(), label.constData());
}

SerialWorker::~SerialWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
        m_timedJobs.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void SerialWorker::post(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

namespace {
// Orders the timed jobs' heap so that the earliest (and, among equals, the first posted) is on top.
template <typename T>
bool later(const T& a, const T& b)
{
    return a.when != b.when ? a.when > b.when : a.order > b.order;
}
} // namespace

void SerialWorker::postAt(std::chrono::steady_clock::time_point when, std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_timedJobs.push_back(TimedJob{when, m_timedOrder++, std::move(job)});
        std::push_heap(m_timedJobs.begin(), m_timedJobs.end(), later<TimedJob>);
    }
    m_wake.notify_one();
}

TimerHandle SerialWorker::postAfter(Duration delay, std::function<void()> job)
{
    auto token = std::make_shared<std::function<void()>>(std::move(job));
    postAt(std::chrono::steady_clock::now() + delay, [weak = std::weak_ptr<std::function<void()>>(token)] {
        if (const auto alive = weak.lock())
            (*alive)();
    });
    return TimerHandle(std::move(token));
}

struct SerialWorker::Repeating {
    std::function<void()> job;
    std::chrono::steady_clock::duration interval;
};

TimerHandle SerialWorker::postEvery(Duration interval, std::function<void()> job, Duration firstDelay)
{
    auto state = std::make_shared<Repeating>(
        Repeating{std::move(job), std::max<std::chrono::steady_clock::duration>(interval, std::chrono::nanoseconds(1))});
    postRepeating(*this, state, std::chrono::steady_clock::now() + firstDelay);
    return TimerHandle(std::move(state));
}

void SerialWorker::postRepeating(SerialWorker& worker, std::weak_ptr<Repeating> weak,
                                 std::chrono::steady_clock::time_point when)
{
    worker.postAt(when, [&worker, weak, when] {
        const auto state = weak.lock();
        if (!state)
            return;
        state->job();
        auto next = when + state->interval;
        if (const auto now = std::chrono::steady_clock::now(); next < now)
            next = now + state->interval;
        postRepeating(worker, weak, next);
    });
}

TimerHandle SerialWorker::WorkerScheduler::after(Duration delay, std::function<void()> action)
{
    return m_worker.postAfter(delay, std::move(action));
}

TimerHandle SerialWorker::WorkerScheduler::every(Duration interval, std::function<void()> action)
{
    return m_worker.postEvery(interval, std::move(action), interval);
}

void SerialWorker::waitUntilIdle()
{
    if (isCurrentThread())
        return;
    async([] {}).wait();
}

void SerialWorker::loop()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            for (;;) {
                if (m_stopping)
                    return;
                // A timed job that is due joins the queue behind the jobs already in it.
                while (!m_timedJobs.empty() && m_timedJobs.front().when <= std::chrono::steady_clock::now()) {
                    std::pop_heap(m_timedJobs.begin(), m_timedJobs.end(), later<TimedJob>);
                    m_jobs.push_back(std::move(m_timedJobs.back().job));
                    m_timedJobs.pop_back();
                }
                if (!m_jobs.empty())
                    break;
                if (m_timedJobs.empty())
                    m_wake.wait(lock);
                else
                    m_wake.wait_until(lock, m_timedJobs.front().when);
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        try {
            job();
        } catch (const std::exception& e) {
            qWarning("%s: a job failed: %s", qPrintable(m_name), e.what());
        } catch (...) {
            qWarning("%s: a job failed", qPrintable(m_name));
        }
    }
}

} // namespace korvel
