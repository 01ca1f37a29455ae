/*
 * Runs jobs one by one on a thread that sleeps on a mutex-guarded queue. The queue holds a
 * first-in, first-out list of jobs ready to run and a heap of timed jobs, which move to that list
 * when they fall due. Posts of every kind end in push() or pushAt(), and loop() takes one job at a
 * time and runs it without the lock. Once the destructor sets `stopping`, new posts are discarded
 * and the loop ends before its next job.
 */
#include "Core/SerialWorker.h"

#include "Core/ProcessEnd.h"

#include <QtGlobal>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include <pthread.h>

namespace korvel {

struct SerialWorker::Queue {
    struct TimedJob {
        std::chrono::steady_clock::time_point when;
        std::uint64_t order;
        std::function<void()> job;
    };
    // Orders the timed jobs' heap so that the earliest (and, among equals, the first posted) is on top.
    static bool later(const TimedJob& a, const TimedJob& b)
    {
        // The heap algorithms keep the greatest element in front, so the later job must count as
        // the smaller one: for jobs due at 3 and 5, later(5, 3) is true and the job due at 3 stays
        // in front.
        return a.when != b.when ? a.when > b.when : a.order > b.order;
    }

    explicit Queue(QString name) : name(std::move(name)) {}

    // Adds a job unless the worker is stopping.
    void push(std::function<void()> job)
    {
        {
            std::lock_guard lock(mutex);
            // A refused job is destroyed with the parameter, after the lock is released, so its
            // captures may post here as they go.
            if (stopping)
                return;
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
    }

    void pushAt(std::chrono::steady_clock::time_point when, std::function<void()> job)
    {
        {
            std::lock_guard lock(mutex);
            if (stopping)
                return;
            timedJobs.push_back(TimedJob{when, timedOrder++, std::move(job)});
            std::push_heap(timedJobs.begin(), timedJobs.end(), later);
        }
        // The loop may be asleep until a later job's time; waking it makes it work out the wait
        // again from the new front of the heap.
        wake.notify_one();
    }

    const QString name;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    std::vector<TimedJob> timedJobs; // a heap, earliest first
    std::uint64_t timedOrder = 0;
    bool stopping = false;
    bool ended = false; // the loop has returned
    std::condition_variable endedChanged;
};

SerialWorker::SerialWorker(QString name) : m_name(name), m_queue(std::make_shared<Queue>(std::move(name)))
{
    // The thread captures its own share of the queue and not `this`, so it can go on reading the
    // queue after being detached from a destroyed worker.
    m_thread = std::thread([queue = m_queue] { loop(*queue); });
    // Linux thread names hold 15 characters; keep the distinctive tail.
    const QByteArray label = m_name.toUtf8().right(15);
    pthread_setname_np(m_thread.native_handle(), label.constData());
}

SerialWorker::~SerialWorker()
{
    std::deque<std::function<void()>> dropped;
    std::vector<Queue::TimedJob> droppedTimed;
    {
        std::lock_guard lock(m_queue->mutex);
        m_queue->stopping = true;
        dropped.swap(m_queue->jobs);
        droppedTimed.swap(m_queue->timedJobs);
    }
    m_queue->wake.notify_all();
    // What the dropped jobs hold goes outside the lock: it may post here again.
    dropped.clear();
    droppedTimed.clear();
    if (!m_thread.joinable())
        return;
    // Destroyed by one of its own jobs: a join would wait for itself. The job finishes, the
    // loop sees the stop and the thread ends, still holding the queue it reads.
    if (isCurrentThread() || m_leftToExit) {
        m_thread.detach();
        return;
    }
    // std::thread has no timed join, so a bounded wait watches `ended` instead. Once that is set,
    // loop() has no more jobs to run and the join below is short.
    if (const auto bound = processEnd::waitBound()) {
        std::unique_lock lock(m_queue->mutex);
        if (!m_queue->endedChanged.wait_for(lock, *bound, [this] { return m_queue->ended; })) {
            lock.unlock();
            leaveToExit();
            m_thread.detach();
            return;
        }
    }
    m_thread.join();
}

void SerialWorker::leaveToExit()
{
    m_leftToExit = true;
    processEnd::leaveToExit(m_name);
}

void SerialWorker::post(std::function<void()> job)
{
    m_queue->push(std::move(job));
}

void SerialWorker::postAt(std::chrono::steady_clock::time_point when, std::function<void()> job)
{
    m_queue->pushAt(when, std::move(job));
}

TimerHandle SerialWorker::postAfter(Duration delay, std::function<void()> job)
{
    // The strong reference goes to the returned handle and the queued job keeps only a weak one,
    // so a job whose handle is gone finds nothing to run. Its entry stays in the heap until it
    // falls due. Locking the weak pointer keeps the function alive while it runs, even if it drops
    // its own handle.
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
    // An interval of zero or less is raised to one nanosecond, so that each due time lies after
    // the one before.
    auto state = std::make_shared<Repeating>(
        Repeating{std::move(job), std::max<std::chrono::steady_clock::duration>(interval, std::chrono::nanoseconds(1))});
    postRepeating(m_queue, state, std::chrono::steady_clock::now() + firstDelay);
    return TimerHandle(std::move(state));
}

// The repetition holds the queue, not the worker: a run may destroy the worker.
void SerialWorker::postRepeating(const std::shared_ptr<Queue>& queue, std::weak_ptr<Repeating> weak,
                                 std::chrono::steady_clock::time_point when)
{
    // The job sits in the very queue it posts to, so a strong pointer here would make the queue
    // keep itself alive.
    queue->pushAt(when, [weakQueue = std::weak_ptr<Queue>(queue), weak, when] {
        const auto state = weak.lock();
        if (!state)
            return;
        state->job();
        // With an interval of 10, a run due at 100 that finishes at 104 is followed by one at 110.
        // If it finishes at 125, 110 has passed and the next is due at 135.
        auto next = when + state->interval;
        if (const auto now = std::chrono::steady_clock::now(); next < now)
            next = now + state->interval;
        // A handle dropped during the run does not stop this post, but the next run then finds its
        // state gone and ends the repetition.
        if (const auto queue = weakQueue.lock())
            postRepeating(queue, weak, next);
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
    // On the worker's own thread the empty job would stand behind the one now waiting for it, and
    // the wait would never end.
    if (isCurrentThread() || m_leftToExit)
        return;
    // The empty job goes behind those already in the list, so its end means theirs; timed jobs not
    // yet due are not waited for. Unlike a future from std::async, this one does not block when
    // destroyed, so giving up the wait returns at once.
    std::future<void> idle = async([] {});
    if (const auto bound = processEnd::waitBound()) {
        if (idle.wait_for(*bound) != std::future_status::ready)
            leaveToExit();
        return;
    }
    idle.wait();
}

void SerialWorker::loop(Queue& queue)
{
    for (;;) {
        // Declared outside the locked block, so the job and its captures are destroyed without the
        // lock held, before the next job is taken.
        std::function<void()> job;
        {
            std::unique_lock lock(queue.mutex);
            for (;;) {
                if (queue.stopping) {
                    queue.ended = true;
                    queue.endedChanged.notify_all();
                    return;
                }
                // A timed job that is due joins the queue behind the jobs already in it.
                while (!queue.timedJobs.empty() && queue.timedJobs.front().when <= std::chrono::steady_clock::now()) {
                    // pop_heap() moves the earliest job to the back of the vector, where it can be
                    // moved out and removed.
                    std::pop_heap(queue.timedJobs.begin(), queue.timedJobs.end(), Queue::later);
                    queue.jobs.push_back(std::move(queue.timedJobs.back().job));
                    queue.timedJobs.pop_back();
                }
                if (!queue.jobs.empty())
                    break;
                // Any wake-up, even a spurious one, goes round this inner loop again and checks
                // the stop flag, the due times and the list afresh.
                if (queue.timedJobs.empty())
                    queue.wake.wait(lock);
                else
                    queue.wake.wait_until(lock, queue.timedJobs.front().when);
            }
            job = std::move(queue.jobs.front());
            queue.jobs.pop_front();
        }
        // An exception that left the thread's function would terminate the process; caught here,
        // it costs only the job that threw it.
        try {
            job();
        } catch (const std::exception& e) {
            qWarning("%s: a job failed: %s", qPrintable(queue.name), e.what());
        } catch (...) {
            qWarning("%s: a job failed", qPrintable(queue.name));
        }
    }
}

} // namespace korvel
