#pragma once
// One job at a time, in order, on a thread of its own: the home of every service that
// owns files or devices. Completions hop back to a context object's thread.

#include "Core/Clock.h"
#include "Core/MainThread.h"
#include "Core/Outcome.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace korvel {

class SerialWorker {
public:
    explicit SerialWorker(QString name);
    // Lets the running job finish, drops jobs not yet started, joins the thread. Called from
    // a job of its own, it returns at once: that job finishes and the thread then ends. Once
    // the process's end has begun (Core/ProcessEnd.h), a job that has not finished within the
    // bound is left to the process's exit, with a log line naming the worker.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    const QString& name() const { return m_name; }
    bool isCurrentThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

    void post(std::function<void()> job);
    // Runs `job` once `when` has come, after the jobs already due; jobs at the same time run
    // in the order they were posted.
    void postAt(std::chrono::steady_clock::time_point when, std::function<void()> job);
    // Runs `job` on the worker after `delay`, unless the handle has gone by then.
    [[nodiscard]] TimerHandle postAfter(Duration delay, std::function<void()> job);
    // Runs `job` on the worker after `firstDelay`, then every `interval` until the handle
    // goes. The next run is timed from when the last one was due; after a late run it keeps
    // a full interval's distance instead of catching up. A run that has started finishes.
    [[nodiscard]] TimerHandle postEvery(Duration interval, std::function<void()> job, Duration firstDelay);
    // Timers whose actions run on this worker, as its timed posts.
    Scheduler& scheduler() { return m_scheduler; }

    // Runs `work` on the worker and hands its outcome to `completion` on `context`'s thread.
    // Call it on the context's thread. For a context on the main thread the completion is
    // dropped when the context is gone, even if it goes while the work runs; a context on
    // another thread must outlive the work.
    template <typename F, typename C>
    void run(F work, QObject* context, C completion)
    {
        QObject* application = QCoreApplication::instance();
        QObject* receiver = application && context->thread() == application->thread() ? application : context;
        QPointer<QObject> guard(context); // checked on the main thread only
        post([work = std::move(work), receiver, guard = std::move(guard),
              completion = std::move(completion)]() mutable {
            auto outcome = captureOutcome(work);
            postTo(receiver, [guard = std::move(guard), completion = std::move(completion),
                              outcome = std::move(outcome)]() mutable {
                if (guard)
                    completion(std::move(outcome));
            });
        });
    }

    // Runs `work` on the worker; the future holds its value or exception.
    template <typename F>
    auto async(F work) -> std::future<std::invoke_result_t<F>>
    {
        using T = std::invoke_result_t<F>;
        auto task = std::make_shared<std::packaged_task<T()>>(std::move(work));
        auto future = task->get_future();
        post([task] { (*task)(); });
        return future;
    }

    // Blocks until every job posted before this call has run; once the process's end has
    // begun, at most for the bound, after which the worker is left to the process's exit.
    void waitUntilIdle();

private:
    class WorkerScheduler final : public Scheduler {
    public:
        explicit WorkerScheduler(SerialWorker& worker) : m_worker(worker) {}
        TimerHandle after(Duration delay, std::function<void()> action) override;
        TimerHandle every(Duration interval, std::function<void()> action) override;

    private:
        SerialWorker& m_worker;
    };
    struct Repeating;
    // The jobs and the thread's state; shared with the thread, which may outlive the worker
    // when a job destroys it.
    struct Queue;
    static void postRepeating(const std::shared_ptr<Queue>& queue, std::weak_ptr<Repeating> weak,
                              std::chrono::steady_clock::time_point when);
    static void loop(Queue& queue);

    // Its job did not finish within a wait at the process's end; it is never waited for again.
    void leaveToExit();

    QString m_name;
    std::shared_ptr<Queue> m_queue;
    bool m_leftToExit = false;
    WorkerScheduler m_scheduler{*this};
    std::thread m_thread;
};

} // namespace korvel
