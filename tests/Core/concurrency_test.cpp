#include "Core/Cancellation.h"
#include "Core/KorvelError.h"
#include "Core/MainThread.h"
#include "Core/ProcessEnd.h"
#include "Core/Revision.h"
#include "Core/SerialWorker.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace korvel;
using namespace std::chrono_literals;

namespace {

struct DestroyedOn {
    explicit DestroyedOn(std::promise<QThread*>& where) : where(where) {}
    ~DestroyedOn() { where.set_value(QThread::currentThread()); }
    std::promise<QThread*>& where;
};

} // namespace

TEST(SharedFreedOffMainThread, TheMainThreadLettingGoLastHandsItToAPoolThreadAnyOtherFreesItThere)
{
    std::promise<QThread*> fromMain;
    auto destroyed = fromMain.get_future();
    sharedFreedOffMainThread(std::make_unique<const DestroyedOn>(fromMain)).reset();
    ASSERT_EQ(destroyed.wait_for(10s), std::future_status::ready);
    EXPECT_NE(destroyed.get(), QThread::currentThread());

    std::promise<QThread*> fromOther;
    auto held = sharedFreedOffMainThread(std::make_unique<const DestroyedOn>(fromOther));
    QThread* other = nullptr;
    std::thread([&other, held = std::move(held)]() mutable {
        other = QThread::currentThread();
        held.reset();
    }).join();
    EXPECT_EQ(fromOther.get_future().get(), other);
}

TEST(SerialWorker, RunsJobsOneAtATimeInOrderOffTheMainThread)
{
    SerialWorker worker(QStringLiteral("app.korvel.test"));
    std::vector<int> order;
    std::atomic<int> running{0};
    std::atomic<int> overlap{0};
    std::atomic<bool> offMain{true};
    QThread* mainThread = QThread::currentThread();
    for (int i = 0; i < 200; ++i) {
        worker.post([&, i] {
            if (running.fetch_add(1) != 0)
                ++overlap;
            if (QThread::currentThread() == mainThread)
                offMain = false;
            order.push_back(i);
            running.fetch_sub(1);
        });
    }
    worker.waitUntilIdle();
    EXPECT_EQ(overlap.load(), 0);
    EXPECT_TRUE(offMain.load());
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(order[size_t(i)], i);
}

// Timed jobs run in deadline order, never before their time, and behind the jobs already due.
TEST(SerialWorker, RunsTimedJobsAtTheirTimeInDeadlineOrder)
{
    using namespace std::chrono;
    SerialWorker worker(QStringLiteral("app.korvel.test"));
    std::vector<int> order;
    std::vector<bool> onTime;
    const auto start = steady_clock::now();
    const auto job = [&](int id, steady_clock::time_point when) {
        return [&, id, when] {
            order.push_back(id);
            onTime.push_back(steady_clock::now() >= when);
        };
    };
    for (const auto& [id, delay] : {std::pair{3, 60}, {1, 20}, {2, 40}, {4, 40}})
        worker.postAt(start + milliseconds(delay), job(id, start + milliseconds(delay)));
    worker.post(job(0, start));
    worker.postAt(start - milliseconds(1), job(5, start)); // already due: after the queued job
    std::promise<void> done;
    worker.postAt(start + milliseconds(80), [&] { done.set_value(); });
    done.get_future().wait();
    EXPECT_EQ(order, (std::vector<int>{0, 5, 1, 2, 4, 3}));
    EXPECT_EQ(onTime, std::vector<bool>(6, true));
}

// Timed posts run in order of their delays, not before them, and a dropped handle drops its job.
TEST(SerialWorker, TimedPostsRunAfterTheirDelaysUnlessTheirHandleWent)
{
    using namespace std::chrono;
    SerialWorker worker(QStringLiteral("app.korvel.test"));
    std::vector<int> order;
    std::vector<bool> onTime;
    const auto start = steady_clock::now();
    std::vector<TimerHandle> handles;
    for (const auto& [id, delay] : {std::pair{3, 60}, {1, 20}, {2, 40}, {9, 30}})
        handles.push_back(worker.postAfter(milliseconds(delay), [&, id, delay] {
            order.push_back(id);
            onTime.push_back(steady_clock::now() >= start + milliseconds(delay));
        }));
    handles[3].cancel();
    std::promise<void> done;
    auto last = worker.scheduler().after(milliseconds(80), [&] { done.set_value(); });
    done.get_future().wait();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(onTime, std::vector<bool>(3, true));
}

// A repeating post keeps its period: the k-th run is never before k periods, and a late run
// is not followed by a burst that catches up.
TEST(SerialWorker, RepeatingPostsKeepTheirPeriodWithoutCatchingUp)
{
    using namespace std::chrono;
    SerialWorker worker(QStringLiteral("app.korvel.test"));
    std::mutex mutex;
    std::condition_variable ran;
    std::vector<steady_clock::time_point> runs;
    const auto start = steady_clock::now();
    auto handle = worker.postEvery(milliseconds(20), [&] {
        if (runs.empty())
            std::this_thread::sleep_for(milliseconds(70)); // late for three periods
        std::lock_guard lock(mutex);
        runs.push_back(steady_clock::now());
        ran.notify_all();
    }, Duration(0));
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(ran.wait_for(lock, std::chrono::seconds(60), [&] { return runs.size() >= 5; }));
    }
    worker.async([&] { handle.cancel(); }).wait();
    const std::vector<steady_clock::time_point> seen = [&] {
        std::lock_guard lock(mutex);
        return runs;
    }();
    const size_t count = seen.size();
    for (size_t k = 0; k < count; ++k)
        EXPECT_GE(seen[k], start + milliseconds(20) * k) << k;
    // The run after the late one keeps a whole period from it, and so do the two after that:
    // catching up would have run them at once.
    EXPECT_GE(seen[1] - seen[0], milliseconds(20)) << "no catching up after the late run";
    EXPECT_GE(seen[3] - seen[0], milliseconds(60)) << "no catching up after the late run";

    // Timed jobs run in deadline order: one due after the next period would have followed the
    // repetition's next run, had the handle not gone.
    std::promise<void> later;
    auto marker = worker.postAfter(milliseconds(50), [&] { later.set_value(); });
    later.get_future().wait();
    std::lock_guard lock(mutex);
    EXPECT_EQ(runs.size(), count) << "nothing after the handle went";
}

TEST(SerialWorker, DeliversOutcomesOnTheContextThread)
{
    SerialWorker worker(QStringLiteral("app.korvel.test"));
    QObject context;
    std::optional<int> value;
    QThread* deliveredOn = nullptr;
    worker.run([] { return 42; }, &context, [&](Outcome<int> outcome) {
        deliveredOn = QThread::currentThread();
        value = outcome.get();
    });
    ASSERT_TRUE(test::pumpUntil([&] { return value.has_value(); }));
    EXPECT_EQ(*value, 42);
    EXPECT_EQ(deliveredOn, QThread::currentThread());

    // Errors and cancellations arrive as they were thrown.
    std::optional<QString> message;
    bool sawCancel = false;
    worker.run([]() -> int { throw KorvelError(QStringLiteral("Disk full.")); }, &context,
               [&](Outcome<int> outcome) { message = messageOf(outcome.error(), {}); });
    CancellationSource source;
    source.cancel();
    worker.run([token = source.token()] { token.throwIfCancelled(); }, &context,
               [&](Outcome<void> outcome) { sawCancel = outcome.cancelled(); });
    ASSERT_TRUE(test::pumpUntil([&] { return message && sawCancel; }));
    EXPECT_EQ(*message, QStringLiteral("Disk full."));
}

TEST(SerialWorker, DropsCompletionsForAContextThatIsGone)
{
    SerialWorker worker(QStringLiteral("app.korvel.test"));
    bool delivered = false;
    {
        QObject context;
        worker.run([] { return 1; }, &context, [&](Outcome<int>) { delivered = true; });
        worker.waitUntilIdle();
    }
    test::deliverPostedCalls();
    EXPECT_FALSE(delivered);
}

TEST(SerialWorker, DropsCompletionsForAContextDestroyedWhileTheWorkRuns)
{
    SerialWorker worker(QStringLiteral("app.korvel.test"));
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    bool delivered = false;
    auto* context = new QObject;
    worker.run(
        [&] {
            started = true;
            while (!release)
                QThread::msleep(1);
            return 1;
        },
        context, [&](Outcome<int>) { delivered = true; });
    ASSERT_TRUE(test::pumpUntil([&] { return started.load(); }));
    delete context;
    release = true;
    worker.waitUntilIdle();
    test::deliverPostedCalls();
    EXPECT_FALSE(delivered);
}

// A completion ends on its context's thread with everything it holds. Qt lets go of a queued
// call on whichever thread holds it last, which can be the worker's after the call ran; a
// completion holding the last reference to its own worker would then make that thread join
// itself (std::system_error "Resource deadlock avoided").
TEST(SerialWorker, ACompletionIsDestroyedOnItsContextsThread)
{
    struct Witness {
        std::atomic<int>& elsewhere;
        QThread* home;
        ~Witness()
        {
            if (QThread::currentThread() != home)
                ++elsewhere;
        }
    };
    std::atomic<int> elsewhere{0};
    SerialWorker worker(QStringLiteral("app.korvel.test"));
    QObject context;
    constexpr int kCalls = 5000; // the race is narrow: every call is a chance to lose it
    int delivered = 0;
    for (int i = 0; i < kCalls; ++i) {
        auto witness = std::make_shared<Witness>(elsewhere, QThread::currentThread());
        worker.run([] {}, &context, [witness = std::move(witness), &delivered](Outcome<void>) { ++delivered; });
    }
    ASSERT_TRUE(test::pumpUntil([&] { return delivered == kCalls; }, 30000));
    worker.waitUntilIdle();
    EXPECT_EQ(elsewhere.load(), 0);
}

TEST(SerialWorker, DestructionSkipsJobsNotYetStarted)
{
    // Signals when the last job holding it is gone, that is when the queue is dropped.
    struct Witness {
        explicit Witness(std::promise<void>& gone) : m_gone(gone) {}
        ~Witness() { m_gone.set_value(); }
        std::promise<void>& m_gone;
    };
    std::atomic<int> ran{0};
    std::promise<void> started;
    std::promise<void> dropped;
    {
        SerialWorker worker(QStringLiteral("app.korvel.test"));
        worker.post([&, queueDropped = dropped.get_future().share()] {
            started.set_value();
            // Ends only once the jobs behind it are dropped, so none of them can start first.
            queueDropped.wait_for(std::chrono::seconds(10));
            ++ran;
        });
        auto witness = std::make_shared<Witness>(dropped);
        for (int i = 0; i < 10; ++i)
            worker.post([&ran, witness] { ++ran; });
        witness.reset();
        ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    }
    EXPECT_EQ(ran.load(), 1);
}

// How many threads of this process carry `name` (as a worker names its thread).
int threadsNamed(const QString& name)
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.readAll()).trimmed() == name)
            ++count;
    }
    return count;
}

// A worker destroyed from its own thread (in a job, by the last reference a job's captures
// held, in a repeating run) lets that job finish, runs nothing after it and ends its thread.
TEST(SerialWorker, AWorkerDestroyedFromItsOwnJobFinishesThatJobAndEndsItsThread)
{
    enum class Way { inTheJob, byTheJobsCaptures, inARepeatingRun };
    for (const Way way : {Way::inTheJob, Way::byTheJobsCaptures, Way::inARepeatingRun}) {
        SCOPED_TRACE(int(way));
        const QString name = QStringLiteral("korvel.self.%1").arg(int(way));
        std::promise<void> gate;
        std::promise<void> finished;
        std::atomic<int> later{0};
        TimerHandle repeating;
        switch (way) {
        case Way::inTheJob: {
            auto* worker = new SerialWorker(name);
            worker->post([worker, &finished, open = gate.get_future().share()] {
                open.wait();
                delete worker;
                finished.set_value();
            });
            worker->post([&later] { ++later; });
            break;
        }
        case Way::byTheJobsCaptures: {
            // Destroys the worker when the job that holds it is destroyed, after it ran.
            struct Owner {
                std::shared_ptr<SerialWorker> worker;
                std::promise<void>& gone;
                ~Owner()
                {
                    worker.reset();
                    gone.set_value();
                }
            };
            auto worker = std::make_shared<SerialWorker>(name);
            std::shared_ptr<Owner> owner(new Owner{worker, finished});
            worker->post([owner, open = gate.get_future().share()] { open.wait(); });
            worker->post([&later] { ++later; });
            owner.reset();
            worker.reset();
            break;
        }
        case Way::inARepeatingRun: {
            auto* worker = new SerialWorker(name);
            repeating = worker->postEvery(
                std::chrono::milliseconds(1),
                [worker, &finished, &later, open = gate.get_future().share()] {
                    if (later++ > 0)
                        return;
                    open.wait();
                    delete worker;
                    finished.set_value();
                },
                std::chrono::milliseconds(0));
            break;
        }
        }
        ASSERT_EQ(threadsNamed(name), 1);
        gate.set_value();
        ASSERT_EQ(finished.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
        ASSERT_TRUE(test::pumpUntil([&] { return threadsNamed(name) == 0; }, 60000)) << "the thread ended";
        // With the thread gone nothing more can run.
        EXPECT_EQ(later.load(), way == Way::inARepeatingRun ? 1 : 0) << "nothing ran after the job";
    }
}

// At the process's end a worker whose job does not finish is waited for a few seconds at most,
// through waitUntilIdle or its going, and then left to the process's exit, with a log line
// naming it; it is never waited for again.
TEST(SerialWorker, AtTheProcessEndAJobThatDoesNotFinishIsLeftToTheExit)
{
    processEnd::begin();
    for (const bool waitsUntilIdleFirst : {true, false}) {
        SCOPED_TRACE(waitsUntilIdleFirst ? "waitUntilIdle, then going" : "going");
        const QString name = QStringLiteral("Stuck worker %1").arg(int(waitsUntilIdleFirst));
        std::promise<void> gate;
        std::promise<void> started;
        auto worker = std::make_unique<SerialWorker>(name);
        worker->post([&started, open = gate.get_future().share()] {
            started.set_value();
            open.wait();
        });
        ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
        const QStringList warnings = test::loggedWarnings("app.korvel.mac.App", [&] {
            if (waitsUntilIdleFirst)
                worker->waitUntilIdle();
            worker.reset();
        });
        EXPECT_EQ(warnings, QStringList{name + QStringLiteral(" did not end in time; it is left to the process's exit.")});
        EXPECT_TRUE(processEnd::leftWorkBehind());
        // The thread left running ends on its own once its job does.
        gate.set_value();
        EXPECT_TRUE(test::pumpUntil([&] { return threadsNamed(name) == 0; }, 60000)) << "the thread ended";
    }
}

TEST(Cancellation, LongWorkStopsBetweenStepsAndTheCancelPassesThrough)
{
    SerialWorker worker(QStringLiteral("app.korvel.test"));
    CancellationSource source;
    std::atomic<int> steps{0};
    auto future = worker.async([&, token = source.token()] {
        for (int i = 0; i < 1000; ++i) {
            token.throwIfCancelled();
            ++steps;
            if (i == 2)
                source.cancel();
        }
    });
    EXPECT_THROW(future.get(), Cancelled);
    EXPECT_EQ(steps.load(), 3);
    EXPECT_FALSE(CancellationToken().isCancelled());
}

TEST(RevisionCounter, OnlyTheNewestRevisionIsCurrent)
{
    RevisionCounter counter;
    const auto first = counter.advance();
    const auto second = counter.advance();
    EXPECT_FALSE(counter.isCurrent(first));
    EXPECT_TRUE(counter.isCurrent(second));
}

TEST(KorvelError, MessageConventions)
{
    EXPECT_EQ(messageWithSystemError(QStringLiteral("Couldn't save the meeting."), QStringLiteral("No space left on device")),
              QStringLiteral("Couldn't save the meeting. No space left on device"));
    EXPECT_EQ(messageWithSystemError(QStringLiteral("Couldn't save."), QString()), QStringLiteral("Couldn't save."));
    EXPECT_EQ(audioStepFailure(QStringLiteral("Starting the microphone"), -3),
              QStringLiteral("Starting the microphone failed (-3)."));
}
