#include "Platform/Calendar/VdirWatchThread.h"
#include "tests/Platform/Calendar/CalendarFixture.h"
#include "tests/support/Fifo.h"
#include "tests/support/ThreadStates.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include <unistd.h>

using namespace korvel;
using namespace korvel::test;

namespace {

QByteArray item(const QByteArray& summary)
{
    return event("item", summary, "DTSTART:20260310T090000Z\nDTEND:20260310T100000Z\n");
}

// Lets the walk held in the FIFO at `path` go: later opens find a file, the one waiting reads it.
void release(const QString& path, int writer, const QByteArray& contents)
{
    replaceFifo(path, contents);
    EXPECT_EQ(::write(writer, contents.constData(), size_t(contents.size())), contents.size());
    ::close(writer);
}

} // namespace

// A collection whose "displayname" is a FIFO holds each walk of the root in it until the FIFO
// gives way to a file.
TEST(VdirWatchThread, AWalkHeldOnAFolderHoldsNeitherTheOwnerNorItsGoing)
{
    TemporaryHome home;
    const QString root = home.path() + QStringLiteral("/calendars");
    writeItem(root, QStringLiteral("work"), QStringLiteral("a.ics"), item("A"));
    const QString held = root + QStringLiteral("/held/displayname");
    makeFifo(held);

    std::optional<VdirWatchThread> watch(std::in_place, QStringLiteral("Test watch"));
    std::vector<QThread*> reportedOn;
    QObject::connect(&*watch, &VdirWatchThread::changed, [&] { reportedOn.push_back(QThread::currentThread()); });
    // The reads of the folders wait for the held walk, the owner does not.
    SerialWorker readers(QStringLiteral("Test readers"));
    const pid_t readersThread = readers.async([] { return currentThreadID(); }).get();
    EXPECT_TRUE(readsWithoutWaiting(held, [&] { watch->watch(root, &readers); }));
    const int writer = awaitFifoReader(held);
    ASSERT_GE(writer, 0) << "the walk reads the collection's name";
    std::atomic<bool> read = false;
    readers.post([&] { read = true; });
    // The post woke the readers' thread unless it waits for the walk; once it sleeps again
    // it has either run the read or is still waiting.
    ASSERT_TRUE(pumpUntil([&] { return isAsleep(readersThread); }, 60000));
    EXPECT_FALSE(read) << "the read ran while the walk was held";
    release(held, writer, "Held\n");
    readers.waitUntilIdle();
    EXPECT_TRUE(read);

    // An item edited in place is reported once, on the owner's thread.
    writeItem(root, QStringLiteral("work"), QStringLiteral("a.ics"), item("A, edited"));
    ASSERT_TRUE(pumpUntil([&] { return !reportedOn.empty(); }, 60000));
    EXPECT_EQ(reportedOn, std::vector<QThread*>{QThread::currentThread()});

    // A new collection held again: going waits for the walk under way, then reports nothing.
    const QString heldAgain = root + QStringLiteral("/later/displayname");
    makeFifo(heldAgain);
    watch->watch(root);
    const int writerAgain = awaitFifoReader(heldAgain);
    ASSERT_GE(writerAgain, 0) << "the walk reads the new collection's name";
    // The walk is let go once this thread sleeps after it started going.
    const pid_t owner = currentThreadID();
    std::atomic<bool> going = false;
    std::atomic<bool> releasing = false;
    std::thread releaser([&] {
        while (!going || !isAsleep(owner))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        releasing = true;
        release(heldAgain, writerAgain, "Later\n");
    });
    reportedOn.clear();
    going = true;
    watch.reset();
    EXPECT_TRUE(releasing) << "going did not wait for the walk";
    releaser.join();
    deliverPostedCalls();
    EXPECT_TRUE(reportedOn.empty());
}
