/*
 * Takes a meeting library through its changes: saves ordered by revision, trashing a whole
 * meeting, and removing a meeting's audio while its notes stay. Test helpers wait for an outcome,
 * and the checks then read the library's folder and the desktop Trash directly. Removing audio
 * gathers the tracks in a holding folder inside the meeting's folder, rewrites the record without
 * their names and sends the holding folder to the Trash last, so a failure on the way can be
 * undone. Tests of such failures pass the repository a trash function of their own, which throws
 * or notes that it was reached.
 */
#include "Meetings/Repository/MeetingLibraryLayout.h"
#include "Platform/Trash/Trash.h"
#include "tests/Meetings/Repository/RepositoryTestSupport.h"

#include <QDir>
#include <QFileInfo>

using namespace korvel;
using test::meeting;

namespace {

// Reads the title from the file on disk, so it shows what was really written and not what a
// repository holds in memory.
QString savedTitle(const QString& root, const QUuid& id)
{
    return decodeMeetingRecord(test::readFile(meetingRecordPath(root, id))).event.title;
}

// The holding folders ("Recording-…") left inside a meeting's folder.
QStringList holdingFolders(const QString& folder)
{
    return QDir(folder).entryList({kRecordingHoldingFolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden);
}

} // namespace

TEST(MeetingRepository, NamesTrackFilesOnlyInsideTheMeetingFolder)
{
    // Names are judged by their text alone, so nothing has to exist at this path.
    MeetingRepository repository(QStringLiteral("/library"));
    const QUuid id = QUuid::fromString(QStringLiteral("0F0E0D0C-0B0A-4908-8706-050403020100"));
    EXPECT_EQ(repository.audioPath(QStringLiteral("microphone.caf"), id),
              QStringLiteral("/library/0F0E0D0C-0B0A-4908-8706-050403020100/microphone.caf"));
    // Spaces and an upper-case extension are allowed: the check on the extension ignores case, and
    // the name is returned unchanged.
    EXPECT_EQ(repository.audioPath(QStringLiteral("Mic Take 2.CAF"), id),
              QStringLiteral("/library/0F0E0D0C-0B0A-4908-8706-050403020100/Mic Take 2.CAF"));
    // The last name holds a null character. C file functions stop reading there and would see just
    // "..", the parent folder, although the whole string ends in .caf.
    const std::optional<QString> refused[] = {std::nullopt,
                                              QString(),
                                              QStringLiteral("."),
                                              QStringLiteral(".."),
                                              QStringLiteral("../other.caf"),
                                              QStringLiteral("a/b.caf"),
                                              QStringLiteral("/etc/passwd"),
                                              QStringLiteral("a\\b.caf"),
                                              QStringLiteral("..") + QChar(0) + QStringLiteral(".caf")};
    for (const auto& name : refused)
        EXPECT_EQ(repository.audioPath(name, id), std::nullopt) << name.value_or(QStringLiteral("<absent>")).toStdString();
}

// A save below the newest saved revision is skipped but still reports success, while an equal one
// is written. After 7 is saved, 5 leaves "seven" on disk and a second 7 replaces it.
TEST(MeetingRepository, TheNewestRevisionWinsAndTheFirstSaveNeedsZeroOrMore)
{
    test::TemporaryHome home;
    MeetingRepository repository(defaultMeetingLibraryDirectory());
    EXPECT_EQ(repository.directory(), home.dataHome() + QStringLiteral("/Korvel/Meetings"));
    MeetingRecord record = meeting(QStringLiteral("Planning"));
    // The path is needed before the first save, to show that a negative revision creates no file.
    const QString file = meetingRecordPath(repository.directory(), record.id);

    ASSERT_TRUE(test::save(repository, record, -1).ok());
    EXPECT_FALSE(QFileInfo::exists(file)) << "a first save with a negative revision is ignored";

    const struct {
        qint64 revision;
        const char* title;
        const char* expectedOnDisk;
    } steps[] = {
        {0, "zero", "zero"}, {7, "seven", "seven"}, {5, "five", "seven"}, {7, "seven again", "seven again"},
    };
    for (const auto& step : steps) {
        record.event.title = QString::fromUtf8(step.title);
        ASSERT_TRUE(test::save(repository, record, step.revision).ok()) << step.title;
        EXPECT_EQ(savedTitle(repository.directory(), record.id), QString::fromUtf8(step.expectedOnDisk)) << step.title;
    }
    // Compact JSON, read back to the same record.
    const QByteArray bytes = test::readFile(file);
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_EQ(decodeMeetingRecord(bytes), record);

    // A save that cannot be encoded is an error and leaves the revision free for a retry.
    MeetingRecord broken = record;
    // JSON has no number for infinity, so this record cannot be encoded and the save has to fail
    // before it touches the file.
    broken.duration = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(test::save(repository, broken, 8).ok());
    EXPECT_EQ(savedTitle(repository.directory(), record.id), QStringLiteral("seven again"));
    record.event.title = QStringLiteral("eight");
    ASSERT_TRUE(test::save(repository, record, 8).ok());
    EXPECT_EQ(savedTitle(repository.directory(), record.id), QStringLiteral("eight"));
}

// The saves are asked for without waiting, and the repository then goes out of scope at once. Its
// destructor must not return until they are written, because the title is read from disk right
// after.
TEST(MeetingRepository, SavesAskedForBeforeTheRepositoryGoesAreWritten)
{
    test::TemporaryHome home;
    MeetingRecord record = meeting(QStringLiteral("Quitting"));
    QString root;
    QObject context; // outlives the repository, as its owner does
    {
        MeetingRepository repository(defaultMeetingLibraryDirectory());
        root = repository.directory();
        for (int revision = 1; revision <= 20; ++revision) {
            record.event.title = QStringLiteral("revision %1").arg(revision);
            // Does nothing with the outcome. The test goes by the file alone, where the last
            // revision asked for has to be the one that stays.
            repository.save(record, revision, &context, [](Outcome<void>) {});
        }
    }
    EXPECT_EQ(savedTitle(root, record.id), QStringLiteral("revision 20"));
}

TEST(MeetingRepository, ATrashedMeetingGoesToTheDesktopTrashAndStaysDead)
{
    test::TemporaryHome home;
    MeetingRepository repository(defaultMeetingLibraryDirectory());
    const MeetingRecord record = meeting(QStringLiteral("Retro"));
    ASSERT_TRUE(test::save(repository, record, 3).ok());
    const QString folder = meetingFolderPath(repository.directory(), record.id);
    test::writeFile(folder + QStringLiteral("/microphone.caf"), "audio");

    // Revision 2 is older than the 3 already saved, and the meeting is trashed all the same: a
    // newer save does not hold a deletion back.
    ASSERT_TRUE(test::trash(repository, record.id, 2).ok());
    EXPECT_FALSE(QFileInfo::exists(folder));
    // The desktop Trash keeps the content under files and a matching .trashinfo entry under info,
    // which records where it came from so that it can be restored.
    const QString trashed = homeTrashDirectory() + QStringLiteral("/files/") + QFileInfo(folder).fileName();
    EXPECT_EQ(test::readFile(trashed + QStringLiteral("/microphone.caf")), "audio");
    // The original path is percent-encoded byte by byte, with the slashes left as they are.
    EXPECT_TRUE(test::readFile(homeTrashDirectory() + QStringLiteral("/info/") + QFileInfo(folder).fileName()
                               + QStringLiteral(".trashinfo"))
                    .contains("Path=" + QFile::encodeName(folder).toPercentEncoding("/") + "\n"));

    // Later saves are ignored, preparing and removing audio are refused, loading skips it.
    ASSERT_TRUE(test::save(repository, record, 99).ok());
    // Revision 99 is far above the 3 saved before, so it is the deletion that stops this save and
    // not its age.
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(test::repositoryError(test::prepare(repository, record.id)), MeetingRepositoryError::noSuchMeeting);
    EXPECT_EQ(test::repositoryError(test::trashAudio(repository, record, 100)), MeetingRepositoryError::noSuchMeeting);
    // Puts the folder and a valid record back by hand. The repository still remembers the id as
    // deleted, so the load skips the meeting, and trashing it again leaves the new folder where it
    // is.
    QDir().mkpath(folder);
    test::writeFile(folder + QStringLiteral("/meeting.json"), encodeMeetingRecord(record));
    EXPECT_TRUE(test::load(repository).records.isEmpty());
    EXPECT_TRUE(test::trash(repository, record.id, 101).ok()) << "trashing twice is a no-op";
    EXPECT_TRUE(QFileInfo::exists(folder));

    // A meeting without a folder is marked deleted all the same.
    const QUuid never = QUuid::createUuid();
    // There is nothing to move for this id, but the deletion is remembered, so a later prepare
    // cannot bring the meeting to life.
    ASSERT_TRUE(test::trash(repository, never, 0).ok());
    EXPECT_EQ(test::repositoryError(test::prepare(repository, never)), MeetingRepositoryError::noSuchMeeting);
}

// The meeting may be marked deleted only once the trash step has succeeded. Otherwise a failed
// deletion would leave a meeting on disk that ignores every later save.
TEST(MeetingRepository, AFailedTrashKeepsTheMeetingAlive)
{
    test::TemporaryHome home;
    MeetingRepository repository(defaultMeetingLibraryDirectory(),
                                 [](const QString&) { throw KorvelError(QStringLiteral("The Trash is full.")); });
    MeetingRecord record = meeting(QStringLiteral("Sync"));
    ASSERT_TRUE(test::save(repository, record, 1).ok());
    EXPECT_EQ(test::failureMessage(test::trash(repository, record.id, 2)), QStringLiteral("The Trash is full."));
    record.event.title = QStringLiteral("still here");
    // The failed trash was asked for with revision 2 as well, and a save with that same number
    // must still be written.
    ASSERT_TRUE(test::save(repository, record, 2).ok());
    EXPECT_EQ(savedTitle(repository.directory(), record.id), QStringLiteral("still here"));
    EXPECT_EQ(test::prepare(repository, record.id).get(), meetingFolderPath(repository.directory(), record.id));
}

TEST(MeetingRepository, RemovingTheAudioKeepsTheNotesAndTrashesTheTracks)
{
    test::TemporaryHome home;
    MeetingRepository repository(defaultMeetingLibraryDirectory());
    MeetingRecord record = meeting(QStringLiteral("Design review"));
    record.status = MeetingStatus::failed;
    record.errorMessage = QStringLiteral("Transcription failed.");
    record.duration = 61;
    record.microphoneFile = QStringLiteral("microphone.caf");
    // The upper-case name shows that the file is found by the exact name in the record, while its
    // extension is accepted in either case.
    record.systemFile = QStringLiteral("SYSTEM.CAF");
    record.transcript = {{QStringLiteral("microphone-0"), QStringLiteral("you"), QStringLiteral("Hello"), 0, 1,
                          MeetingAudioTrack::microphone}};
    ASSERT_TRUE(test::save(repository, record, 4).ok());
    const QString folder = meetingFolderPath(repository.directory(), record.id);
    test::writeFile(folder + QStringLiteral("/microphone.caf"), "mic");
    test::writeFile(folder + QStringLiteral("/SYSTEM.CAF"), "sys");

    EXPECT_EQ(test::repositoryError(test::trashAudio(repository, record, 3)), MeetingRepositoryError::noSuchMeeting)
        << "an older change fails instead of being ignored";

    // Revision 4 equals the one saved, which is accepted here just as it is for a save.
    const MeetingRecord updated = test::trashAudio(repository, record, 4).get();
    // The track names and the error message go and the failed status becomes ready, while the
    // transcript and the duration of 61 stay.
    MeetingRecord expected = record;
    expected.microphoneFile.reset();
    expected.systemFile.reset();
    expected.status = MeetingStatus::ready;
    expected.errorMessage.reset();
    EXPECT_EQ(updated, expected);
    EXPECT_EQ(decodeMeetingRecord(test::readFile(meetingRecordPath(repository.directory(), record.id))), expected);
    // Neither the tracks nor the holding folder may remain beside the record.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("meeting.json")});
    const QStringList inTrash = QDir(homeTrashDirectory() + QStringLiteral("/files")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Both tracks arrive as one entry, the holding folder, and keep their own names inside it.
    ASSERT_EQ(inTrash.size(), 1);
    EXPECT_TRUE(inTrash[0].startsWith(kRecordingHoldingFolderPrefix));
    const QString holding = homeTrashDirectory() + QStringLiteral("/files/") + inTrash[0];
    EXPECT_EQ(test::readFile(holding + QStringLiteral("/microphone.caf")), "mic");
    EXPECT_EQ(test::readFile(holding + QStringLiteral("/SYSTEM.CAF")), "sys");

    // A record without track names still goes through: an empty holding folder is trashed.
    ASSERT_TRUE(test::trashAudio(repository, updated, 5).ok());
    // The entry from the first removal plus the empty folder from this one make 2.
    EXPECT_EQ(QDir(homeTrashDirectory() + QStringLiteral("/files")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
}

TEST(MeetingRepository, RemovingAudioRefusesTrackNamesThatAreNotTheMeetingsOwnCafFiles)
{
    test::TemporaryHome home;
    MeetingRepository repository(defaultMeetingLibraryDirectory());
    const MeetingRecord base = meeting(QStringLiteral("Interview"));
    ASSERT_TRUE(test::save(repository, base, 0).ok());
    const QString folder = meetingFolderPath(repository.directory(), base.id);
    test::writeFile(folder + QStringLiteral("/microphone.caf"), "mic");
    test::writeFile(folder + QStringLiteral("/notes.txt"), "keep");
    const QByteArray json = test::readFile(meetingRecordPath(repository.directory(), base.id));

    // These are a file that exists but is no .caf, a path out of the folder, a name without an
    // extension and the parent folder itself.
    const QString badNames[] = {QStringLiteral("notes.txt"), QStringLiteral("../microphone.caf"),
                                QStringLiteral("microphone"), QStringLiteral("..")};
    for (const QString& name : badNames) {
        MeetingRecord record = base;
        // The first name is valid and its file exists, so the bad second name has to be found
        // before any track is moved.
        record.microphoneFile = QStringLiteral("microphone.caf");
        record.systemFile = name;
        EXPECT_EQ(test::repositoryError(test::trashAudio(repository, record, 1)), MeetingRepositoryError::invalidTrackName)
            << name.toStdString();
    }
    // The listing is sorted by name, which fixes the order compared here. The parentheses keep the
    // commas inside the braces from being read as further macro arguments.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("meeting.json"), QStringLiteral("microphone.caf"), QStringLiteral("notes.txt")}));
    EXPECT_EQ(test::readFile(meetingRecordPath(repository.directory(), base.id)), json);
}

TEST(MeetingRepository, AFailedAudioRemovalPutsEveryFileAndTheRecordBack)
{
    const struct {
        const char* name;
        bool blockMicrophoneReturn; // something took the microphone track's place meanwhile
    } cases[] = {{"trash fails", false}, {"trash fails and one file cannot go back", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TemporaryHome home;
        // The trash function below captures this by reference, because the path is known only
        // after the first save. It is declared before the repository so that it outlives it.
        QString blocker;
        // Runs when the tracks have already left for the holding folder, so whatever it creates
        // takes a track's place just before the files are put back.
        MeetingRepository repository(defaultMeetingLibraryDirectory(), [&](const QString&) {
            if (!blocker.isEmpty()) {
                // Makes a folder named microphone.caf with another one inside. A file cannot be
                // renamed over it, so the track's way back is blocked.
                QDir().mkpath(blocker + QStringLiteral("/inside"));
            }
            throw KorvelError(QStringLiteral("The Trash is not available."));
        });
        MeetingRecord record = meeting(QStringLiteral("Standup"));
        record.microphoneFile = QStringLiteral("microphone.caf");
        record.systemFile = QStringLiteral("system.caf");
        record.status = MeetingStatus::interrupted;
        record.errorMessage = QStringLiteral("Stopped.");
        ASSERT_TRUE(test::save(repository, record, 1).ok());
        const QString folder = meetingFolderPath(repository.directory(), record.id);
        test::writeFile(folder + QStringLiteral("/microphone.caf"), "mic");
        test::writeFile(folder + QStringLiteral("/system.caf"), "sys");
        const QByteArray json = test::readFile(meetingRecordPath(repository.directory(), record.id));
        if (c.blockMicrophoneReturn)
            blocker = folder + QStringLiteral("/microphone.caf");

        // The error that stopped the removal is the one reported.
        EXPECT_EQ(test::failureMessage(test::trashAudio(repository, record, 2)),
                  QStringLiteral("The Trash is not available."));
        // The record had already been rewritten without its tracks when the trash step failed, so
        // its old bytes must be restored.
        EXPECT_EQ(test::readFile(meetingRecordPath(repository.directory(), record.id)), json)
            << "the record still names its tracks";
        // The system track goes back in both cases: one file that cannot return does not keep the
        // others from returning.
        EXPECT_EQ(test::readFile(folder + QStringLiteral("/system.caf")), "sys");
        const QStringList holding = holdingFolders(folder);
        if (c.blockMicrophoneReturn) {
            // The track that could not go back stays in the meeting's folder, never lost.
            ASSERT_EQ(holding.size(), 1);
            EXPECT_EQ(test::readFile(folder + QLatin1Char('/') + holding[0] + QStringLiteral("/microphone.caf")), "mic");
        } else {
            // With both files back in place, the empty holding folder has to be removed too.
            EXPECT_TRUE(holding.isEmpty());
            EXPECT_EQ(test::readFile(folder + QStringLiteral("/microphone.caf")), "mic");
        }
        EXPECT_TRUE(QDir(homeTrashDirectory() + QStringLiteral("/files")).isEmpty());
    }
}

// Here the removal stops before the trash step. An immutable file can be neither renamed nor
// replaced, so locking system.caf stops the move of the tracks and locking meeting.json stops the
// rewrite of the record.
TEST(MeetingRepository, AnAudioRemovalStoppedPartWayReportsItsFirstErrorAndRestoresEverything)
{
    const struct {
        const char* name;
        const char* lockedEntry; // cannot be moved or replaced
        const char* expectedMessage;
    } cases[] = {
        {"a track cannot be moved", "system.caf", "Couldn't move “system.caf”. Operation not permitted"},
        {"the record cannot be rewritten", "meeting.json", "Couldn't save meeting.json."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TemporaryHome home;
        // Tells whether the trash function was reached. It must not be, because the record has to
        // be rewritten before any track leaves the meeting's folder for good.
        bool trashed = false;
        MeetingRepository repository(defaultMeetingLibraryDirectory(), [&](const QString&) { trashed = true; });
        MeetingRecord record = meeting(QStringLiteral("Standup"));
        record.microphoneFile = QStringLiteral("microphone.caf");
        record.systemFile = QStringLiteral("system.caf");
        ASSERT_TRUE(test::save(repository, record, 1).ok());
        const QString folder = meetingFolderPath(repository.directory(), record.id);
        test::writeFile(folder + QStringLiteral("/microphone.caf"), "mic");
        test::writeFile(folder + QStringLiteral("/system.caf"), "sys");
        const QByteArray json = test::readFile(meetingRecordPath(repository.directory(), record.id));

        // Set only after the files are written. It is declared after the home and so released
        // first, which lets the home be removed at the end of each round.
        const test::ImmutableEntry locked(folder + QLatin1Char('/') + QString::fromUtf8(c.lockedEntry));
        if (!locked.isSet())
            GTEST_SKIP() << "cannot lock a file here";
        // Only the start is compared, because the message may go on with a reason from the system.
        EXPECT_TRUE(test::failureMessage(test::trashAudio(repository, record, 2))
                        .startsWith(QString::fromUtf8(c.expectedMessage)));
        EXPECT_FALSE(trashed);
        EXPECT_EQ(test::readFile(meetingRecordPath(repository.directory(), record.id)), json);
        // This track is not the locked one and may already be in the holding folder when the
        // removal stops, so it has to be moved back.
        EXPECT_EQ(test::readFile(folder + QStringLiteral("/microphone.caf")), "mic");
        EXPECT_EQ(test::readFile(folder + QStringLiteral("/system.caf")), "sys");
        EXPECT_TRUE(holdingFolders(folder).isEmpty());
    }
}
