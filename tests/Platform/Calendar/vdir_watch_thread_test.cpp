#include "Platform/Calendar/VdirWatchThread.h"
#include "tests/Platform/Calendar/CalendarFixture.h"
#include "tests/support/Fifo.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

using namespace korvel;
using namespace korvel::test;

namespace {

QByteArray item(const QByteArray& summary)
{
    return event("item", summary, "DTSTART:20260310T090000Z\nDTEND:20260310T100000Z\n");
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
    EXPECT_TRUE(readsWithoutWaiting(held, [&] { watch->watch(root, &readers); }));
    std::atomic<bool> read = false;
    readers.post([&] { read = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(read);
    replaceFifo(held, "Held\n");
    readers.waitUntilIdle();
    EXPECT_TRUE(read);

    // An item edited in place is reported once, on the owner's thread.
    writeItem(root, QStringLiteral("work"), QStringLiteral("a.ics"), item("A, edited"));
    ASSERT_TRUE(pumpUntil([&] { return !reportedOn.empty(); }, 3000));
    EXPECT_EQ(reportedOn, std::vector<QThread*>{QThread::currentThread()});

    // A new collection held again: going waits for the walk under way, then reports nothing.
    const QString heldAgain = root + QStringLiteral("/later/displayname");
    makeFifo(heldAgain);
    watch->watch(root);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::atomic<bool> releasing = false;
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        releasing = true;
        replaceFifo(heldAgain, "Later\n");
    });
    reportedOn.clear();
    watch.reset();
    EXPECT_TRUE(releasing);
    releaser.join();
    deliverPostedCalls();
    EXPECT_TRUE(reportedOn.empty());
}
