// A library on a disk that refuses writes: a change or an export that cannot be written is
// reported, and what the disk held before stays whole.

#include "tests/Meetings/Store/ProcessingFixture.h"
#include "tests/support/FailingWrites.h"

#include <QSignalSpy>

using namespace korvel;
using namespace korvel::test;

namespace {

class MeetingStoreOnAFailingDisk : public FailingWritesTest<ProcessingTest> {
protected:
    MeetingRecord meeting = ready(QStringLiteral("Budget review"), notes(QStringLiteral("Ship it.")));

    QString root() const override { return disk->path(); }
    void TearDown() override
    {
        store.reset(); // its last saves land before the disk goes
        FailingWritesTest::TearDown();
    }
    // Makes the store and waits for the saves it starts by itself after loading.
    void openLibrary()
    {
        seed({meeting});
        makeStore();
        ASSERT_TRUE(pumpUntil([&] { return !store->isBusyForUpdate(); }));
    }
    QStringList filesInMeetingFolder() const
    {
        return QDir(meetingFolderPath(root(), meeting.id)).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
};

TEST_P(MeetingStoreOnAFailingDisk, AChangeThatCannotBeSavedIsReportedAndTheRecordStaysWhole)
{
    openLibrary();
    const QString path = meetingRecordPath(root(), meeting.id);
    const QByteArray bytes = readFile(path);
    const QStringList files = filesInMeetingFolder();

    disk->begin();
    store->list().setCategories(meeting.id, {QStringLiteral("Budget")});
    ASSERT_TRUE(pumpUntil([&] { return store->recording().errorMessage().has_value(); }));
    disk->end();
    const QString prefix = QStringLiteral("Meeting changes could not be saved. ");
    EXPECT_TRUE(store->recording().errorMessage()->startsWith(prefix)) << store->recording().errorMessage()->toStdString();
    EXPECT_GT(store->recording().errorMessage()->size(), prefix.size()) << "the reason follows";
    EXPECT_EQ(readFile(path), bytes);
    EXPECT_EQ(filesInMeetingFolder(), files);

    store->list().setCategories(meeting.id, {QStringLiteral("Budget"), QStringLiteral("Hiring")});
    EXPECT_EQ(saved(meeting.id).categories, (QStringList{QStringLiteral("Budget"), QStringLiteral("Hiring")}));
}

TEST_P(MeetingStoreOnAFailingDisk, AnExportThatCannotBeWrittenIsReportedAndTheEarlierOneKept)
{
    openLibrary();
    const QString path = disk->path() + QStringLiteral("/Budget review.md");
    writeFile(path, "the export of last week");

    disk->begin();
    store->list().exportNotes(current(meeting.id), path);
    ASSERT_TRUE(pumpUntil([&] { return store->recording().errorMessage().has_value(); }));
    disk->end();
    const QString prefix = QStringLiteral("The meeting notes could not be exported. ");
    EXPECT_TRUE(store->recording().errorMessage()->startsWith(prefix)) << store->recording().errorMessage()->toStdString();
    EXPECT_GT(store->recording().errorMessage()->size(), prefix.size()) << "the reason follows";
    EXPECT_EQ(readFile(path), QByteArray("the export of last week"));
}

// A save that failed is made again once the disk takes it: by a retry whose delay grows
// while the disk keeps refusing, or at quit. The meeting's row says so meanwhile.
TEST_P(MeetingStoreOnAFailingDisk, AChangeThatCouldNotBeSavedIsSavedOnceTheDiskTakesIt)
{
    for (const bool atQuit : {false, true}) {
        SCOPED_TRACE(atQuit ? "at quit" : "by the retry");
        store.reset();
        QDir(root()).removeRecursively();
        QDir().mkpath(root());
        openLibrary();
        QSignalSpy saves(store.get(), &MeetingStore::isBusyForUpdateChanged);
        const auto saveAttempts = [&] { return saves.count() / 2; }; // busy, then idle again

        disk->begin();
        store->list().setCategories(meeting.id, {QStringLiteral("Budget")});
        ASSERT_TRUE(pumpUntil([&] { return store->list().saveFailure(meeting.id).has_value(); }));
        EXPECT_GT(store->list().saveFailure(meeting.id)->size(), 0);
        EXPECT_TRUE(store->recording().errorMessage().has_value());
        EXPECT_EQ(saveAttempts(), 1);
        if (!atQuit) {
            // Still refused: the first retry comes after the first delay, the next after twice that.
            scheduler.advance(seconds(MeetingRecordKeeper::kFirstRetryDelay));
            ASSERT_TRUE(pumpUntil([&] { return saveAttempts() == 2 && !store->isBusyForUpdate(); }));
            scheduler.advance(seconds(2 * MeetingRecordKeeper::kFirstRetryDelay - 0.5));
            settle();
            EXPECT_EQ(saveAttempts(), 2);
            EXPECT_TRUE(store->list().saveFailure(meeting.id).has_value());
        }
        disk->end();

        if (atQuit) {
            bool quit = false;
            store->prepareToQuit([&] { quit = true; });
            ASSERT_TRUE(pumpUntil([&] { return quit; }));
        } else {
            scheduler.advance(seconds(0.5));
            ASSERT_TRUE(pumpUntil([&] { return !store->list().saveFailure(meeting.id).has_value(); }));
            EXPECT_FALSE(store->recording().errorMessage().has_value()) << "the failure it reported is over";
        }
        EXPECT_EQ(saved(meeting.id).categories, QStringList{QStringLiteral("Budget")});
        EXPECT_FALSE(store->list().saveFailure(meeting.id).has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(, MeetingStoreOnAFailingDisk, ::testing::ValuesIn(kWriteFaults), writeFaultName);

} // namespace
