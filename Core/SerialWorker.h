#pragma once
// One job at a time, in order, on a thread of its own: the home of every service that
// owns files or devices. Completions hop back to a context object's thread.

#include "Core/MainThread.h"
#include "Core/Outcome.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace korvel {

class SerialWorker {
public:
    explicit SerialWorker(QString name);
    // Lets the running job finish, drops jobs not yet started, joins the thread.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    const QString& name() const { return m_name; }
    bool isCurrentThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

    void post(std::function<void()> job);

    // Runs `work` on the worker and hands its outcome to `completion` on `context`'s thread.
    template <typename F, typename C>
    void run(F work, QObject* context, C completion)
    {
        post([work = std::move(work), context, completion = std::move(completion)]() mutable {
            auto outcome = captureOutcome(work);
            postTo(context, [completion = std::move(completion), outcome = std::move(outcome)]() mutable {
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

    // Blocks until every job posted before this call has run.
    void waitUntilIdle();

private:
    void loop();

    QString m_name;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace korvel
