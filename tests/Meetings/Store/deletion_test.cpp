// Moving meetings, or only their audio, to the Trash of a temporary home, and exporting notes.

#include "Meetings/Export/MeetingNotesRendering.h"
#include "Meetings/Export/MeetingNotesSharing.h"
#include "Platform/Trash/Trash.h"
#include "tests/Meetings/Store/ProcessingFixture.h"

#include <QSignalSpy>

using namespace korvel;
using namespace korvel::test;

namespace {

// Moves meetings or only their audio into a Trash under a temporary home, exports notes to a
// chosen path, and checks what is left. The tests seed records on disk, start the store and call
// its list; a move ends later than the call that asks for it, so they pump events before looking.
// Outcomes are read from the records in memory, the saved copies and the Trash folder. Tests that
// need a meeting in analysis make the fake analyzer hold its runs, which has to be set before the
// store is made.
class DeletionTest : public ProcessingTest {
protected:
    MeetingRecord meeting;

    void SetUp() override
    {
        desktopTrash = true;
        // The reminder tests pass the action ID "a1" to addReminder, so it has to stay the same
        // here and there.
        meeting = ready(QStringLiteral("Design review"),
                        notes(QStringLiteral("Ship it."), {action("a1", "Send the deck")}));
    }

    // Only the existence of the two tracks matters to these tests, so a few bytes stand for the
    // audio.
    void seedWithTracks(const QList<MeetingRecord>& records)
    {
        seed(records);
        for (const MeetingRecord& r : records) {
            writeFile(meetingFolderPath(root(), r.id) + QStringLiteral("/microphone.caf"), "mic");
            writeFile(meetingFolderPath(root(), r.id) + QStringLiteral("/system.caf"), "sys");
        }
    }

    // Lists the moved items only, not their entries in the info folder. A Trash that does not
    // exist yet gives an empty list.
    QStringList inTrash() const
    {
        return QDir(homeTrashDirectory() + QStringLiteral("/files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    // True once no deletion is under way, whether the move worked or was refused. It is also true
    // before a deletion is asked for, so callers still have to check whether the record went or
    // stayed.
    bool deletionsEnded() { return pumpUntil([&] { return store->list().deletingIDs().isEmpty(); }); }
    // A file where the Trash folder belongs: nothing can be moved there.
    void blockTrash() { writeFile(homeTrashDirectory(), "not a folder"); }
    void unblockTrash() { QFile::remove(homeTrashDirectory()); }
    bool hasRecord(const QUuid& id) const
    {
        return std::any_of(store->list().records().cbegin(), store->list().records().cend(),
                           [&](const MeetingRecord& r) { return r.id == id; });
    }
};

TEST_F(DeletionTest, WhatMayBeDeleted)
{
    MeetingRecord noTracks = ready(QStringLiteral("No tracks"), notes(QStringLiteral("Kept.")), 10);
    noTracks.microphoneFile.reset();
    noTracks.systemFile.reset();
    // With neither notes nor transcript, the audio is all this meeting has: it may be deleted
    // whole, but not stripped of its audio.
    MeetingRecord nothingToKeep = ready(QStringLiteral("Bare"), notes(QStringLiteral("x")), 20);
    nothingToKeep.summary.reset();
    nothingToKeep.transcript.clear();
    MeetingRecord notesOnly = nothingToKeep;
    // The copy needs an ID of its own, or two seeded records would share one.
    notesOnly.id = QUuid::createUuid();
    notesOnly.summary = notes(QStringLiteral("Only notes."));
    const MeetingRecord processing = recorded(QStringLiteral("Processing"), 30);
    seed({meeting, noTracks, nothingToKeep, notesOnly, processing});
    // The held run keeps the last seeded meeting in analysis while the table is checked.
    setUpAnalyzer = [](FakeAnalyzer& analyzer) { analyzer.holdRuns = true; };
    makeStore();
    ASSERT_EQ(store->processing().analyzingMeetingID(), processing.id);

    // Only this local copy gets the new status; the library's record stays ready. The refusal for
    // the audio therefore follows the status of the record that is passed in.
    MeetingRecord summarizing = current(meeting.id);
    summarizing.status = MeetingStatus::summarizing;
    // Same content under an unknown ID, so nothing but its absence from the library can be the
    // reason for the refusal.
    MeetingRecord absent = meeting;
    absent.id = QUuid::createUuid();
    const struct {
        const char* name;
        MeetingRecord record;
        bool canDelete;
        bool canDeleteRecording;
    } cases[] = {
        {"ready", current(meeting.id), true, true},
        {"no tracks", current(noTracks.id), true, false},
        {"neither transcript nor notes", current(nothingToKeep.id), true, false},
        {"notes without transcript", current(notesOnly.id), true, true},
        {"being processed", current(processing.id), true, false},
        {"in a processing status", summarizing, true, false},
        {"not in the library", absent, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(store->list().canDelete(c.record), c.canDelete) << c.name;
        EXPECT_EQ(store->list().canDeleteRecording(c.record), c.canDeleteRecording) << c.name;
    }

    // The ID counts as being deleted as soon as the call returns, before the move has ended, which
    // rules out a second deletion of the same meeting.
    store->list().deleteMeeting(meeting);
    EXPECT_FALSE(store->list().canDelete(meeting)); // already being deleted
    ASSERT_TRUE(deletionsEnded());

    const QUuid recording = startRecording(event());
    EXPECT_FALSE(store->list().canDelete(current(recording)));
    // The meeting without tracks was deletable in the table above, so the refusal here comes from
    // quitting.
    store->prepareToQuit([] {});
    EXPECT_FALSE(store->list().canDelete(current(noTracks.id)));
}

TEST_F(DeletionTest, TheWholeMeetingGoesToTheTrashWithItsDraftAndPlayback)
{
    seedWithTracks({meeting});
    makeStore();
    // The draft and the playback are opened first so that the deletion has something to close.
    // Both are gone right after the call, without waiting for the move.
    store->actions().addReminder(meeting.id, QStringLiteral("a1"));
    ASSERT_TRUE(store->actions().reminderDraft());
    store->playback().seek(meeting, 1, false);
    ASSERT_EQ(store->playback().playingMeetingID(), meeting.id);
    QSignalSpy deleting(&store->list(), &MeetingList::deletingIDsChanged);

    store->list().deleteMeeting(meeting);
    EXPECT_TRUE(store->list().deletingIDs().contains(meeting.id));
    EXPECT_FALSE(store->playback().playingMeetingID());
    EXPECT_FALSE(store->actions().reminderDraft());
    ASSERT_TRUE(deletionsEnded());
    // One signal when the ID joins the set and one when it leaves.
    EXPECT_EQ(deleting.count(), 2);
    EXPECT_FALSE(hasRecord(meeting.id));
    EXPECT_FALSE(QFileInfo::exists(meetingFolderPath(root(), meeting.id)));
    const QString name = QFileInfo(meetingFolderPath(root(), meeting.id)).fileName();
    EXPECT_EQ(inTrash(), QStringList{name});
    // A desktop Trash keeps each item in files and its description under the same name in info, so
    // both halves are checked.
    EXPECT_TRUE(QFile::exists(homeTrashDirectory() + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo")));
    EXPECT_TRUE(QFile::exists(homeTrashDirectory() + QStringLiteral("/files/") + name + QStringLiteral("/meeting.json")));
    EXPECT_FALSE(store->recording().errorMessage());
    EXPECT_FALSE(store->isBusyForUpdate());
    EXPECT_TRUE(reminderStore.followed.empty());
}

TEST_F(DeletionTest, OnlyTheAudioGoesAndTheNotesAndDraftStay)
{
    seedWithTracks({meeting});
    makeStore();
    store->actions().addReminder(meeting.id, QStringLiteral("a1"));
    store->list().deleteRecording(meeting);
    ASSERT_TRUE(deletionsEnded());
    const MeetingRecord kept = current(meeting.id);
    EXPECT_EQ(kept.status, MeetingStatus::ready);
    // The record drops both file names together with the audio, while status, notes and transcript
    // stay as they were.
    EXPECT_FALSE(kept.microphoneFile);
    EXPECT_FALSE(kept.systemFile);
    EXPECT_EQ(kept.summary, meeting.summary);
    EXPECT_EQ(kept.transcript, meeting.transcript);
    EXPECT_TRUE(store->actions().reminderDraft());
    EXPECT_FALSE(QFile::exists(meetingFolderPath(root(), meeting.id) + QStringLiteral("/microphone.caf")));
    EXPECT_EQ(saved(meeting.id), kept);
    // The Trash gains one entry, not one for each track, although two track files were written.
    EXPECT_EQ(inTrash().size(), 1);
}

TEST_F(DeletionTest, TheProcessingMeetingMovesOnlyOnceItsAnalysisHasEnded)
{
    const MeetingRecord processing = recorded(QStringLiteral("Processing"));
    seedWithTracks({processing, meeting});
    setUpAnalyzer = [](FakeAnalyzer& analyzer) { analyzer.holdRuns = true; };
    makeStore();
    ASSERT_EQ(store->processing().analyzingMeetingID(), processing.id);

    store->list().deleteMeeting(current(processing.id));
    // Deleting cancels the run at once, but a cancelled run has not ended yet, and the folder must
    // stay in place until it has.
    ASSERT_TRUE(availability->runs[0]->token.isCancelled());
    // A meeting deleted after it moves on the same worker: a move asked for before has run by then.
    store->list().deleteMeeting(current(meeting.id));
    ASSERT_TRUE(pumpUntil([&] { return !hasRecord(meeting.id); }));
    EXPECT_TRUE(QFileInfo::exists(meetingFolderPath(root(), processing.id)));
    EXPECT_TRUE(store->list().deletingIDs().contains(processing.id));

    // Lets the cancelled run end, which is what the waiting move depends on.
    availability->releaseCancelled();
    ASSERT_TRUE(deletionsEnded());
    EXPECT_FALSE(hasRecord(processing.id));
    EXPECT_FALSE(QFileInfo::exists(meetingFolderPath(root(), processing.id)));
}

TEST_F(DeletionTest, ARefusedMoveKeepsTheMeetingAndASecondAttemptWorks)
{
    const MeetingRecord processing = recorded(QStringLiteral("Processing"), 10);
    seedWithTracks({meeting, processing});
    setUpAnalyzer = [](FakeAnalyzer& analyzer) { analyzer.holdRuns = true; };
    makeStore();
    // Blocked before either deletion is asked for, so both the audio's move and the whole
    // meeting's move are refused.
    blockTrash();

    store->list().deleteRecording(meeting);
    ASSERT_TRUE(deletionsEnded());
    // The prefix ends in a space because a reason follows it; the size check further down makes
    // sure that the reason is not empty.
    EXPECT_TRUE(store->recording().errorMessage().value_or(QString()).startsWith(QStringLiteral("This recording could not be moved to Trash. ")));
    EXPECT_EQ(current(meeting.id).microphoneFile, meeting.microphoneFile);

    store->list().deleteMeeting(current(processing.id));
    // The move is tried only after the run has ended. Without this release the wait below would
    // not see the deletion end.
    availability->releaseCancelled();
    ASSERT_TRUE(deletionsEnded());
    const QString message = store->recording().errorMessage().value_or(QString());
    EXPECT_TRUE(message.startsWith(QStringLiteral("This meeting could not be moved to Trash. "))) << message.toStdString();
    EXPECT_GT(message.size(), QStringLiteral("This meeting could not be moved to Trash. ").size());
    // The cancelled run left no result, so the meeting that stays is marked interrupted, in memory
    // and on disk, and can be deleted again.
    EXPECT_EQ(current(processing.id).status, MeetingStatus::interrupted);
    EXPECT_EQ(current(processing.id).errorMessage, QStringLiteral("Processing was stopped. You can try again."));
    EXPECT_EQ(saved(processing.id).status, MeetingStatus::interrupted);
    EXPECT_TRUE(store->list().canDelete(current(processing.id)));

    unblockTrash();
    store->list().deleteMeeting(current(processing.id));
    ASSERT_TRUE(deletionsEnded());
    EXPECT_FALSE(hasRecord(processing.id));
    // The attempt that works leaves no failure text behind from the refused one.
    EXPECT_FALSE(store->recording().errorMessage());
}

TEST_F(DeletionTest, ARefusedMoveGivesBackNotesSetAsideForARegeneration)
{
    const MeetingRecord waiting = ready(QStringLiteral("Waiting"), notes(QStringLiteral("Older notes.")), 10);
    seedWithTracks({meeting, waiting});
    setUpAnalyzer = [](FakeAnalyzer& analyzer) { analyzer.holdRuns = true; };
    makeStore();
    store->processing().regenerateNotes(meeting.id, std::nullopt); // runs
    store->processing().regenerateNotes(waiting.id, std::nullopt); // waits
    settle();
    // One meeting runs and the other waits, so the deletions below meet both cases. The running
    // one has already lost its notes from the record, which is what the refused move has to undo.
    ASSERT_EQ(store->processing().analyzingMeetingID(), meeting.id);
    ASSERT_FALSE(current(meeting.id).summary);
    blockTrash();

    for (const MeetingRecord& r : {meeting, waiting})
        store->list().deleteMeeting(current(r.id));
    // Ends the cancelled run of the first meeting so that its move can be tried and refused.
    availability->releaseCancelled();
    ASSERT_TRUE(deletionsEnded());
    // The local records still hold the notes from before the regeneration, so they serve as the
    // expected values.
    for (const MeetingRecord& r : {meeting, waiting}) {
        EXPECT_EQ(current(r.id).summary, r.summary) << r.event.title.toStdString();
        EXPECT_EQ(current(r.id).status, MeetingStatus::ready);
        EXPECT_EQ(saved(r.id).summary, r.summary);
    }
    EXPECT_TRUE(store->processing().pendingAnalysis().isEmpty());

    // Nothing left aside: a later save keeps the notes too.
    store->list().setCategories(meeting.id, {QStringLiteral("Design")});
    EXPECT_EQ(saved(meeting.id).summary, meeting.summary);
}

TEST_F(DeletionTest, DeletingOnlyTheAudioGivesAWaitingRegenerationItsNotesBack)
{
    // This meeting occupies the analyzer, so the regeneration asked for below stays in the queue.
    const MeetingRecord busy = recorded(QStringLiteral("Busy"));
    seedWithTracks({meeting, busy});
    setUpAnalyzer = [](FakeAnalyzer& analyzer) { analyzer.holdRuns = true; };
    makeStore();
    store->processing().regenerateNotes(meeting.id, std::nullopt);
    ASSERT_EQ(store->processing().pendingAnalysis(), QList<QUuid>{meeting.id});

    store->list().deleteRecording(current(meeting.id));
    // The regeneration leaves the queue during the call itself, before the audio has moved.
    EXPECT_TRUE(store->processing().pendingAnalysis().isEmpty());
    ASSERT_TRUE(deletionsEnded());
    EXPECT_EQ(current(meeting.id).summary, meeting.summary);
    EXPECT_FALSE(current(meeting.id).microphoneFile);
    EXPECT_EQ(saved(meeting.id).summary, meeting.summary);
}

TEST_F(DeletionTest, ExportWritesPlainTextForTxtAndMarkdownOtherwise)
{
    seed({meeting});
    makeStore();
    QTemporaryDir folder;
    // The ending is compared without regard to case, so "NOTES.TXT" is plain text; a name without
    // an ending gets Markdown.
    const struct {
        const char* name;
        bool plain;
    } cases[] = {{"notes.txt", true}, {"NOTES.TXT", true}, {"notes", false}, {"notes.md", false}};
    for (const bool attribution : {true, false}) {
        // The setting is changed while the store runs, and the next export already follows it. Two
        // settings with four names make eight exports.
        settings.setBool(kMeetingShareAttributionKey, attribution);
        for (const auto& c : cases) {
            const QString path = folder.filePath(QString::fromLatin1(c.name));
            // The second pass uses the same paths. A file left from the first would end the wait
            // at once and be compared with the wrong expected text.
            QFile::remove(path);
            store->list().exportNotes(current(meeting.id), path);
            ASSERT_TRUE(pumpUntil([&] { return QFile::exists(path); })) << c.name;
            const QString expected = c.plain ? meetingNotesPlainText(current(meeting.id), true, attribution)
                                             : meetingNotesMarkdown(current(meeting.id), true, attribution);
            EXPECT_EQ(QString::fromUtf8(readFile(path)), expected) << c.name << " " << attribution;
        }
    }
    EXPECT_FALSE(store->recording().errorMessage());

    // A regular file cannot be a parent folder, so writing to blocker/notes.md has to fail.
    writeFile(folder.filePath(QStringLiteral("blocker")), "a file, not a folder");
    store->list().exportNotes(current(meeting.id), folder.filePath(QStringLiteral("blocker/notes.md")));
    ASSERT_TRUE(pumpUntil([&] { return store->recording().errorMessage().has_value(); }));
    EXPECT_TRUE(store->recording().errorMessage()->startsWith(QStringLiteral("The meeting notes could not be exported. ")));
    EXPECT_GT(store->recording().errorMessage()->size(), QStringLiteral("The meeting notes could not be exported. ").size());
}

} // namespace
