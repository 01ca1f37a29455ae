/*
 * Checks that a parallel loop runs each index once, finishes the other steps when one throws, and
 * cannot deadlock when it is started from the pool's own threads.
 */
#include "Core/ParallelFor.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace korvel;

TEST(ParallelFor, CallsEachIndexOnce)
{
    for (const qsizetype count : {qsizetype(0), qsizetype(1), qsizetype(7), qsizetype(1000)}) {
        std::vector<std::atomic<int>> calls(static_cast<size_t>(count));
        // Steps may run on several threads at once, so the counters are atomic; with plain
        // integers a lost increment could hide a double call.
        parallelFor(count, [&](qsizetype i) { ++calls[size_t(i)]; });
        for (qsizetype i = 0; i < count; ++i)
            ASSERT_EQ(calls[size_t(i)].load(), 1) << "index " << i << " of " << count;
    }
}

TEST(ParallelFor, RethrowsAFailureOnceEveryStepHasRun)
{
    std::atomic<int> ran{0};
    EXPECT_THROW(parallelFor(100,
                             [&](qsizetype i) {
                                 ++ran;
                                 if (i == 3)
                                     throw std::runtime_error("step failed");
                             }),
                 std::runtime_error);
    // The throwing step counts as well, because ran goes up before the throw.
    EXPECT_EQ(ran.load(), 100);
}

TEST(ParallelFor, FinishesWhenEveryPoolThreadIsALoopWaitingForHelpers)
{
    // Each pool thread runs a loop whose helpers can only queue behind the other loops.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int loops = pool->maxThreadCount();
    std::atomic<int> steps{0};
    std::vector<std::shared_ptr<std::promise<void>>> done;
    std::vector<std::future<void>> finished;
    for (int i = 0; i < loops; ++i) {
        // A promise cannot be copied, so sharing it through a pointer keeps the task copyable.
        done.push_back(std::make_shared<std::promise<void>>());
        finished.push_back(done.back()->get_future());
        pool->start([&steps, promise = done.back()] {
            parallelFor(50, [&](qsizetype) { ++steps; });
            promise->set_value();
        });
    }
    for (std::future<void>& loop : finished)
        ASSERT_EQ(loop.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(steps.load(), loops * 50);
}
