// The store's parts share the records: a change one part makes is announced by the part
// that publishes it, and by the store while it keeps an update waiting.

#include "tests/Meetings/Store/ProcessingFixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace korvel;
using namespace korvel::test;

namespace {

TEST_F(ProcessingTest, EachChangeIsAnnouncedByThePartThatPublishesIt)
{
    const MeetingRecord meeting = ready(QStringLiteral("Design review"), notes(QStringLiteral("Ship it.")));
    seed({meeting});
    makeStore(false);
    QSignalSpy loading(&store->list(), &MeetingList::isLoadingChanged);
    QSignalSpy records(&store->list(), &MeetingList::recordsChanged);
    QSignalSpy failure(&store->recording(), &MeetingRecordingControl::errorMessageChanged);
    QSignalSpy busy(store.get(), &MeetingStore::isBusyForUpdateChanged);

    ASSERT_TRUE(pumpUntil([&] { return !store->list().isLoading(); }));
    EXPECT_EQ(loading.count(), 1);
    EXPECT_GE(records.count(), 1);
    settle();
    ASSERT_TRUE(pumpUntil([&] { return !store->isBusyForUpdate(); }));

    // An edit's save keeps an update waiting until it reached the disk.
    records.clear();
    busy.clear();
    store->list().setCategories(meeting.id, {QStringLiteral("Design")});
    EXPECT_EQ(records.count(), 1);
    EXPECT_TRUE(store->isBusyForUpdate());
    EXPECT_EQ(busy.count(), 1);
    ASSERT_TRUE(pumpUntil([&] { return !store->isBusyForUpdate(); }));
    EXPECT_EQ(busy.count(), 2);

    // The list's failed export is the recording's failure text.
    QTemporaryDir folder;
    writeFile(folder.filePath(QStringLiteral("blocker")), "a file, not a folder");
    store->list().exportNotes(meeting, folder.filePath(QStringLiteral("blocker/notes.md")));
    ASSERT_TRUE(pumpUntil([&] { return failure.count() == 1; }));
    EXPECT_TRUE(store->recording().errorMessage());

    // A recording keeps an update waiting from its start.
    busy.clear();
    startRecording(event());
    EXPECT_TRUE(store->isBusyForUpdate());
    EXPECT_EQ(busy.count(), 1);
}

} // namespace
