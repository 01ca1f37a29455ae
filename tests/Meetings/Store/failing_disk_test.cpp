// A library on a disk that refuses writes: a change or an export that cannot be written is
// reported, and what the disk held before stays whole.

#include "tests/Meetings/Store/ProcessingFixture.h"
#include "tests/support/FailingWrites.h"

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

INSTANTIATE_TEST_SUITE_P(, MeetingStoreOnAFailingDisk, ::testing::ValuesIn(kWriteFaults), writeFaultName);

} // namespace
