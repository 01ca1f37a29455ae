#include "Core/ProcessEnd.h"
#include "Platform/Calendar/VdirWatchThread.h"
#include "tests/Platform/Calendar/CalendarFixture.h"
#include "tests/support/HeldFolder.h"
#include "tests/support/ThreadStates.h"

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

// A root with a collection "work" holding one item, and a collection "held" whose opens the
// folder holds, as a slow disk would.
struct HeldRoot {
    TemporaryHome home;
    QString root = home.path() + QStringLiteral("/calendars");
    QString held = root + QStringLiteral("/held");
    std::optional<HeldFolder> folder;

    HeldRoot()
    {
        writeItem(root, QStringLiteral("work"), QStringLiteral("a.ics"), item("A"));
        writeFile(held + QStringLiteral("/displayname"), "Held\n");
        folder.emplace(held);
    }
};

} // namespace

// A collection whose files a slow disk holds holds each walk of the root until it lets go.
TEST(VdirWatchThread, AWalkHeldOnAFolderHoldsNeitherTheOwnerNorItsGoing)
{
    HeldRoot disk;
    if (!disk.folder->unavailable().isEmpty())
        GTEST_SKIP() << disk.folder->unavailable().toStdString();

    std::optional<VdirWatchThread> watch(std::in_place, QStringLiteral("Test watch"));
    std::vector<QThread*> reportedOn;
    QObject::connect(&*watch, &VdirWatchThread::changed, [&] { reportedOn.push_back(QThread::currentThread()); });
    // The reads of the folders wait for the held walk, the owner does not.
    SerialWorker readers(QStringLiteral("Test readers"));
    const pid_t readersThread = readers.async([] { return currentThreadID(); }).get();
    disk.folder->hold();
    watch->watch(disk.root, &readers);
    ASSERT_TRUE(pumpUntil([&] { return disk.folder->waiting() > 0; }, 60000)) << "the walk reads the collection's name";
    std::atomic<bool> read = false;
    readers.post([&] { read = true; });
    // The post woke the readers' thread unless it waits for the walk; once it sleeps again
    // it has either run the read or is still waiting.
    ASSERT_TRUE(pumpUntil([&] { return isAsleep(readersThread); }, 60000));
    EXPECT_FALSE(read) << "the read ran while the walk was held";
    disk.folder->release();
    readers.waitUntilIdle();
    EXPECT_TRUE(read);

    // An item edited in place is reported once, on the owner's thread.
    writeItem(disk.root, QStringLiteral("work"), QStringLiteral("a.ics"), item("A, edited"));
    ASSERT_TRUE(pumpUntil([&] { return !reportedOn.empty(); }, 60000));
    EXPECT_EQ(reportedOn, std::vector<QThread*>{QThread::currentThread()});

    // Held again: going waits for the walk under way, then reports nothing.
    disk.folder->hold();
    watch->watch(disk.root);
    ASSERT_TRUE(pumpUntil([&] { return disk.folder->waiting() > 0; }, 60000)) << "the walk reads the name again";
    // The walk is let go once this thread sleeps after it started going.
    const pid_t owner = currentThreadID();
    std::atomic<bool> going = false;
    std::atomic<bool> releasing = false;
    std::thread releaser([&] {
        while (!going || !isAsleep(owner))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        releasing = true;
        disk.folder->release();
    });
    reportedOn.clear();
    going = true;
    watch.reset();
    EXPECT_TRUE(releasing) << "going did not wait for the walk";
    releaser.join();
    deliverPostedCalls();
    EXPECT_TRUE(reportedOn.empty());
    EXPECT_EQ(disk.folder->ownThreadOpens(), 0) << "the owner read nothing of the folders";
    EXPECT_FALSE(disk.folder->timedOut());
}

// At the process's end a walk held longer than the wait is left, with its thread, to the
// process's exit; the log names the thread.
TEST(VdirWatchThread, AtTheProcessEndAHeldWalkIsLeftToTheExit)
{
    HeldRoot disk;
    if (!disk.folder->unavailable().isEmpty())
        GTEST_SKIP() << disk.folder->unavailable().toStdString();
    std::optional<VdirWatchThread> watch(std::in_place, QStringLiteral("Stuck watch"));
    disk.folder->hold();
    watch->watch(disk.root);
    ASSERT_TRUE(pumpUntil([&] { return disk.folder->waiting() > 0; }, 60000)) << "the walk reads the collection's name";

    processEnd::begin();
    const QStringList warnings = loggedWarnings("app.korvel.mac.App", [&] { watch.reset(); });
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Stuck watch did not end in time; it is left to the process's exit.")});
    EXPECT_TRUE(processEnd::leftWorkBehind());
}
