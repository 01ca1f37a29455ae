/*
 * Spreads the indexes from 0 to count - 1 over the calling thread and pool threads, which all draw
 * from one shared counter. The shared Steps live on the caller's stack, so parallelFor may not
 * return, even after a failure, while a helper can still reach them.
 */
#include "Core/ParallelFor.h"

#include <QRunnable>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <semaphore>
#include <vector>

namespace korvel {

namespace {

// What the caller and its helpers share: the next index to take and the first failure.
struct Steps {
    qsizetype count = 0;
    const std::function<void(qsizetype)>* work = nullptr;
    std::atomic<qsizetype> next{0};
    std::mutex mutex;
    std::exception_ptr failure;

    void takeUntilDone()
    {
        // fetch_add gives each index to one thread. Each thread stops on a number past the end:
        // with count 3 and two threads, `next` finishes at 5.
        for (qsizetype i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            try {
                (*work)(i);
            } catch (...) {
                // A failure does not stop the loop; the other indexes still run, and only the
                // first recorded exception is kept.
                const std::lock_guard lock(mutex);
                if (!failure)
                    failure = std::current_exception();
            }
        }
    }
};

class Helper final : public QRunnable {
public:
    // The caller's vector owns the helpers, so the pool must not delete them.
    explicit Helper(Steps& steps) : m_steps(steps) { setAutoDelete(false); }

    void run() override
    {
        m_steps.takeUntilDone();
        // This must stay the last step, as the caller may destroy the helper right after it.
        m_finished.release();
    }
    void waitUntilFinished() { m_finished.acquire(); }

private:
    Steps& m_steps;
    std::binary_semaphore m_finished{0};
};

} // namespace

void parallelFor(qsizetype count, const std::function<void(qsizetype)>& work)
{
    if (count <= 0)
        return;
    Steps steps;
    steps.count = count;
    steps.work = &work;
    QThreadPool* pool = QThreadPool::globalInstance();
    // The caller takes a share itself: with a pool limit of 8, 5 indexes get 4 helpers and 100 get
    // 7.
    const qsizetype helperCount = std::min<qsizetype>(count - 1, std::max(pool->maxThreadCount() - 1, 0));
    std::vector<std::unique_ptr<Helper>> helpers;
    helpers.reserve(size_t(helperCount));
    for (qsizetype i = 0; i < helperCount; ++i) {
        helpers.push_back(std::make_unique<Helper>(steps));
        pool->start(helpers.back().get());
    }
    steps.takeUntilDone();
    // A helper still queued is taken back; one that started is waited for.
    for (const std::unique_ptr<Helper>& helper : helpers)
        if (!pool->tryTake(helper.get()))
            helper->waitUntilFinished();
    if (steps.failure)
        std::rethrow_exception(steps.failure);
}

} // namespace korvel
