/*
 * Builds meeting libraries on disk and checks what loading them returns and leaves behind: repairs
 * of meetings that stopped part way, counts and log lines for unreadable ones, the order of the
 * list, and how FIFOs, links and failing writes are met. Fixtures are written straight into the
 * folder layout, without the repository's own save, and have to be in place before the load. Some
 * tests load through MeetingRepository and a test helper, others call load on MeetingLibraryFiles
 * directly. Checks look at the returned records and messages and also at the disk, because a
 * repair has to reach both.
 */
#include "Core/KorvelError.h"
#include "Core/Uuid.h"
#include "Meetings/Repository/MeetingLibraryFiles.h"
#include "Meetings/Repository/MeetingLibraryLayout.h"
#include "Meetings/Repository/MeetingRepositoryError.h"
#include "Platform/AudioFile/AudioFile.h"
#include "tests/Meetings/Repository/RepositoryTestSupport.h"
#include "tests/Platform/AudioFile/UnfinishedAudioFile.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/Fifo.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <sys/stat.h>
#include <vector>

using namespace korvel;
using test::meeting;

namespace {

// A mono CAF track of `frames` silent frames at `rate`, made by sox.
void writeSilentTrack(const QString& path, int frames, int rate)
{
    // With -n sox reads no input file and supplies endless silence, which trim then cuts. The s
    // suffix makes the length count samples, not seconds, so 96000 at a rate of 48000 gives
    // exactly 2 s.
    const int status = QProcess::execute(QStringLiteral("sox"),
                                         {QStringLiteral("-n"), QStringLiteral("-r"), QString::number(rate),
                                          QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-b"),
                                          QStringLiteral("16"), path, QStringLiteral("trim"), QStringLiteral("0"),
                                          QString::number(frames) + QLatin1Char('s')});
    // A sox that is missing or crashes gives a negative status and fails here too. The assertion
    // leaves this helper alone: the calling test is marked failed but runs on.
    ASSERT_EQ(status, 0) << "sox could not write " << path.toStdString();
}

// A track as a recording cut off by the end of the process leaves it.
void writeUnfinishedTrack(const QString& path, int frames, int rate)
{
    ASSERT_TRUE(test::writeUnfinishedCafTrack(path, frames, rate)) << path.toStdString();
}

// Gives the frame count the reader reports, or -1 when the file cannot be opened, so that an
// unreadable file is not taken for a track of 0 frames.
qint64 framesOf(const QString& path)
{
    int status = 0;
    const auto reader = AudioFileReader::open(path, status);
    return reader ? reader->frameCount() : -1;
}

// The folder's id is passed apart from the record's own, so a test can put a record into the
// folder of another meeting, which the load must count as unreadable.
void writeRecord(const QString& root, const MeetingRecord& record, const QUuid& folderID)
{
    test::writeFile(meetingRecordPath(root, folderID), encodeMeetingRecord(record));
}

// Makes a folder unwritable for the test's life: its mode for ordinary users, and the
// immutable attribute when the tests run as root.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(QString path) : m_path(std::move(path))
    {
        // Mode 0500 lets the owner list and enter the folder but not create, replace or remove
        // anything in it.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner);
        // Mode bits do not hold back root, so the attribute is needed as well. It comes second,
        // since the mode could no longer be changed once it is set.
        m_immutable.emplace(m_path);
    }
    ~ReadOnlyFolder()
    {
        // Reset by hand because members are destroyed only after this body has run, which would be
        // too late for the mode change below.
        m_immutable.reset(); // an immutable folder's mode cannot change
        // Without write permission the files inside could not be removed when the temporary home
        // is cleared away.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Finds out by trying to create a file instead of reading the mode back: root can write into a
    // folder of mode 0500, and the immutable attribute may not have taken hold.
    bool isReadOnly() const
    {
        QFile probe(m_path + QStringLiteral("/probe"));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        // The folder turned out to be writable, so the probe exists and has to go again before the
        // meeting's folder is used.
        probe.remove();
        return false;
    }

private:
    QString m_path;
    std::optional<test::ImmutableEntry> m_immutable;
};

} // namespace

// A recording cut off takes the length of its tracks; a meeting whose analysis was cut off
// had its whole recording and waits for the analysis again.
TEST(MeetingRepositoryLoad, RepairsCutOffMeetingsFromTheirTrackLengths)
{
    // Has to exist before the library's directory is asked for, because that path lies under the
    // temporary data home.
    test::TemporaryHome home;
    const QString root = defaultMeetingLibraryDirectory();

    // The start times 300, 200 and 100 fix the order of the result, newest first, so the checks
    // below can use the indexes 0, 1 and 2.
    MeetingRecord recording = meeting(QStringLiteral("Recording"), 300);
    recording.status = MeetingStatus::recording;
    recording.microphoneFile = QStringLiteral("microphone.caf");
    recording.systemFile = QStringLiteral("system.caf");
    recording.systemOffset = 0.5;
    writeRecord(root, recording, recording.id);
    // This track lasts 48000 / 48000 = 1 s and the system track ends later, so the length must
    // come from the latest end, not from the first track or from a sum.
    writeSilentTrack(meetingAudioPath(root, recording.microphoneFile, recording.id).value(), 48000, 48000);
    writeSilentTrack(meetingAudioPath(root, recording.systemFile, recording.id).value(), 96000, 48000);

    MeetingRecord summarizing = meeting(QStringLiteral("Summarizing"), 200);
    summarizing.status = MeetingStatus::summarizing;
    // No track file is written for this meeting, so a duration of 42 after the load can only be
    // the stored one, kept as it was.
    summarizing.duration = 42;
    summarizing.microphoneFile = QStringLiteral("microphone.caf");
    summarizing.systemFile = QStringLiteral("../system.caf"); // never opened
    writeRecord(root, summarizing, summarizing.id);

    MeetingRecord recorded = meeting(QStringLiteral("Recorded"), 100);
    recorded.status = MeetingStatus::recorded;
    writeRecord(root, recorded, recorded.id);
    // Keeps the raw bytes, so that a rewrite of the record in any other form would show, even one
    // that decodes to an equal record.
    const QByteArray recordedBytes = test::readFile(meetingRecordPath(root, recorded.id));

    MeetingRepository repository(root);
    const auto result = test::load(repository);
    // Two records are repaired here, and both repairs can be saved. A message is due only when
    // something could not be read or saved.
    EXPECT_TRUE(result.messages.isEmpty());
    ASSERT_EQ(result.records.size(), 3);

    // Starts from a copy of the whole input record, so a change to any field other than the three
    // set here fails the comparison.
    MeetingRecord expected = recording;
    expected.status = MeetingStatus::interrupted;
    expected.errorMessage = QStringLiteral("This meeting was interrupted. Your saved audio is still here.");
    expected.duration = 2.5; // the system track: 0.5 s offset + 96000 / 48000
    EXPECT_EQ(result.records[0], expected);
    EXPECT_EQ(decodeMeetingRecord(test::readFile(meetingRecordPath(root, recording.id))), expected);

    // Only the status differs: no error message is added, and the track name that points out of
    // the folder stays in the record.
    expected = summarizing;
    expected.status = MeetingStatus::recorded;
    EXPECT_EQ(result.records[1], expected) << "a complete recording waits for its analysis again, as long as it was";
    EXPECT_EQ(decodeMeetingRecord(test::readFile(meetingRecordPath(root, summarizing.id))), expected);

    EXPECT_EQ(result.records[2], recorded) << "a stopped meeting waits for processing as it is";
    EXPECT_EQ(test::readFile(meetingRecordPath(root, recorded.id)), recordedBytes);
}

// A cut-off track counts no frames until it is finished, so the load has to finish the file before
// it can measure it. Two loads run over the same library, the second after another meeting has
// been added.
TEST(MeetingRepositoryLoad, FinishesTracksThatWereCutOffWhileBeingWritten)
{
    test::TemporaryHome home;
    const QString root = defaultMeetingLibraryDirectory();
    MeetingRecord record = meeting(QStringLiteral("Crashed"));
    record.status = MeetingStatus::recording;
    record.microphoneFile = QStringLiteral("microphone.caf");
    record.systemFile = QStringLiteral("system.caf");
    record.systemOffset = 0.25;
    writeRecord(root, record, record.id);
    const QString microphone = meetingAudioPath(root, record.microphoneFile, record.id).value();
    const QString system = meetingAudioPath(root, record.systemFile, record.id).value();
    writeUnfinishedTrack(microphone, 24000, 48000);
    writeSilentTrack(system, 36000, 48000);
    const QByteArray finishedBytes = test::readFile(system);
    // Checks the fixture itself: if the file already counted its frames, finding 24000 after the
    // load would prove nothing about the repair.
    ASSERT_EQ(framesOf(microphone), 0) << "the header of a cut-off track counts no frames";

    MeetingRepository repository(root);
    const auto result = test::load(repository);
    ASSERT_EQ(result.records.size(), 1);
    EXPECT_EQ(result.records[0].status, MeetingStatus::interrupted);
    EXPECT_EQ(result.records[0].duration, 1.0); // the system track: 0.25 s + 36000 / 48000; the microphone's 0.5 s is shorter
    EXPECT_EQ(framesOf(microphone), 24000) << "the cut-off track plays to its end again";
    EXPECT_EQ(test::readFile(system), finishedBytes) << "a finished track is left as it is";

    // Alone, the cut-off microphone track sets the length.
    MeetingRecord microphoneOnly = meeting(QStringLiteral("Microphone only"));
    // The length is expected to be measured from the track for this status as well, not just for a
    // meeting cut off while recording.
    microphoneOnly.status = MeetingStatus::transcribing;
    microphoneOnly.microphoneFile = QStringLiteral("microphone.caf");
    microphoneOnly.microphoneOffset = 2;
    writeRecord(root, microphoneOnly, microphoneOnly.id);
    writeUnfinishedTrack(meetingAudioPath(root, microphoneOnly.microphoneFile, microphoneOnly.id).value(), 96000, 48000);
    // A second repository starts from what is on disk, where the first meeting has already been
    // repaired.
    MeetingRepository later(root);
    const auto reloaded = test::load(later);
    ASSERT_EQ(reloaded.records.size(), 2);
    // Neither meeting was given a start time of its own here, so the test does not rely on their
    // order and looks this one up by id.
    const auto loaded = std::find_if(reloaded.records.cbegin(), reloaded.records.cend(),
                                     [&](const MeetingRecord& r) { return r.id == microphoneOnly.id; });
    ASSERT_NE(loaded, reloaded.records.cend());
    EXPECT_EQ(loaded->duration, 4.0); // 2 s + 96000 / 48000
}

// Five meeting folders get a record. Broken JSON, a record in another meeting's folder and a
// negative offset make up the count of 3, while the good record and the one with a duration of
// minus zero load.
TEST(MeetingRepositoryLoad, KeepsUnreadableMeetingsOnDiskAndCountsThem)
{
    test::TemporaryHome home;
    const QString root = defaultMeetingLibraryDirectory();
    MeetingRepository repository(root);
    // The same repository loads again further down, so a load has to read the folder afresh and
    // not answer from this empty first result.
    EXPECT_TRUE(test::load(repository).records.isEmpty()) << "an empty library";

    const MeetingRecord good = meeting(QStringLiteral("Good"));
    writeRecord(root, good, good.id);

    const QUuid malformed = QUuid::createUuid();
    test::writeFile(meetingRecordPath(root, malformed), "{\"id\":");
    MeetingRecord otherID = meeting(QStringLiteral("Other id"));
    // The record itself is valid, but its folder carries a fresh id, and a record is accepted only
    // in the folder of its own meeting.
    writeRecord(root, otherID, QUuid::createUuid());
    MeetingRecord negative = meeting(QStringLiteral("Negative"));
    negative.systemOffset = -1;
    writeRecord(root, negative, negative.id);
    MeetingRecord minusZero = meeting(QStringLiteral("Minus zero"));
    // Negative zero compares equal to zero, so it is not below zero and must not be refused as a
    // negative duration.
    minusZero.duration = -0.0;
    writeRecord(root, minusZero, minusZero.id);

    // Skipped without a word: a folder that is no meeting and a meeting folder without a record.
    QDir().mkpath(root + QStringLiteral("/Not a meeting"));
    // The folder's name is no UUID, so its record must not be tried at all: the same {} inside a
    // meeting's folder would be counted as unreadable.
    test::writeFile(root + QStringLiteral("/Not a meeting/meeting.json"), "{}");
    QDir().mkpath(meetingFolderPath(root, QUuid::createUuid()));
    test::writeFile(root + QStringLiteral("/.DS_Store"), "");

    const auto result = test::load(repository);
    EXPECT_EQ(result.messages,
              QStringList{QStringLiteral("3 meetings could not be opened. Their saved files have been kept.")});
    ASSERT_EQ(result.records.size(), 2);
    // A file that cannot be decoded is left byte for byte as it was, which is what the message
    // promises.
    EXPECT_EQ(test::readFile(meetingRecordPath(root, malformed)), "{\"id\":");
}

// Each meeting that cannot be opened is logged with its folder and the reason.
TEST(MeetingRepositoryLoad, LogsEachUnreadableMeetingWithItsFolderAndReason)
{
    QTemporaryDir library;
    const QString root = library.path();
    MeetingRecord otherID = meeting(QStringLiteral("Other id"));
    MeetingRecord negative = meeting(QStringLiteral("Negative"));
    negative.microphoneOffset = -2;
    // Each case holds a folder id, the bytes written there and words the log line must contain.
    // The second record is whole but lies in a folder with a fresh id. The third lies in its own
    // folder, so that its offset of -2 is the only thing wrong. The last is valid JSON without an
    // id.
    const struct {
        QUuid folder;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {QUuid::createUuid(), "{\"id\":", "not valid JSON"},
        {QUuid::createUuid(), encodeMeetingRecord(otherID), "the record is the one of meeting"},
        {negative.id, encodeMeetingRecord(negative), "negative or not a number"},
        {QUuid::createUuid(), "{}", "id"},
    };
    for (const auto& c : cases)
        test::writeFile(meetingRecordPath(root, c.folder), c.bytes);

    MeetingLibraryFiles files(root, [](const QString&) {});
    const QStringList logged = test::loggedWarnings("app.korvel.mac.MeetingRepository", [&] { files.load(); });
    // The loop below looks for one matching line per case and would not notice a surplus one, so
    // the number of lines is checked first.
    ASSERT_EQ(logged.size(), std::size(cases)) << logged.join(QLatin1Char('\n')).toStdString();
    for (const auto& c : cases) {
        const QString folder = meetingFolderPath(root, c.folder);
        // The folder ids are random and the order of the log lines is not part of the test, so
        // each line is found by its folder's path.
        const auto line = std::find_if(logged.begin(), logged.end(), [&](const QString& l) { return l.contains(folder); });
        ASSERT_NE(line, logged.end()) << folder.toStdString();
        EXPECT_TRUE(line->contains(QString::fromUtf8(c.reason))) << line->toStdString();
    }
}

// Only exactly 1 takes the singular. The case of 21 would catch a rule that goes by the last
// digit.
TEST(MeetingRepositoryLoad, TheUnreadableCountReadsRightForOneAndMany)
{
    const struct {
        int count;
        const char* message;
    } cases[] = {
        {1, "1 meeting could not be opened. Its saved files have been kept."},
        {2, "2 meetings could not be opened. Their saved files have been kept."},
        {21, "21 meetings could not be opened. Their saved files have been kept."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unreadableMeetingsMessage(c.count), QString::fromUtf8(c.message)) << c.count;
}

// A repair that cannot be written still counts for the returned list: the status there is already
// recorded, while the file keeps saying transcribing, and the message tells the user about that
// difference.
TEST(MeetingRepositoryLoad, ReportsRepairsThatCouldNotBeSaved)
{
    test::TemporaryHome home;
    const QString root = defaultMeetingLibraryDirectory();
    MeetingRecord record = meeting(QStringLiteral("Read-only"));
    record.status = MeetingStatus::transcribing;
    writeRecord(root, record, record.id);
    const QByteArray bytes = test::readFile(meetingRecordPath(root, record.id));
    const QString folder = meetingFolderPath(root, record.id);
    // Comes after the record is written, as nothing can be created in the folder from here on.
    // Being declared after the home, it is destroyed first, so the folder is writable again when
    // the home is removed.
    ReadOnlyFolder readOnly(folder);
    // For root on a file system without the immutable attribute the folder stays writable. The
    // repair would then be saved and the checks below would not apply.
    if (!readOnly.isReadOnly())
        GTEST_SKIP() << "cannot make a folder read-only here";

    MeetingRepository repository(root);
    const auto result = test::load(repository);
    EXPECT_EQ(result.messages,
              QStringList{QStringLiteral("Recovered recordings are available, but their updated status could not be saved.")});
    ASSERT_EQ(result.records.size(), 1);
    EXPECT_EQ(result.records[0].status, MeetingStatus::recorded);
    EXPECT_EQ(test::readFile(meetingRecordPath(root, record.id)), bytes);
}

using MeetingRepairOnAFailingDisk = test::FailingWritesTest<>;

// Runs once for each fault in test::kWriteFaults. The record is in place before the fault begins,
// so the load can read it and fails only at writing the repair back.
TEST_P(MeetingRepairOnAFailingDisk, ARepairThatCannotBeSavedIsReportedAndTheRecordStaysWhole)
{
    const QString root = disk->path();
    MeetingRecord record = meeting(QStringLiteral("Cut off by a full disk"));
    record.status = MeetingStatus::recording;
    writeRecord(root, record, record.id);
    const QByteArray bytes = test::readFile(meetingRecordPath(root, record.id));

    MeetingRepository repository(root);
    // The fault covers the load alone. It has to end before the checks, so that they see the disk
    // in its normal state.
    disk->begin();
    const auto result = test::load(repository);
    disk->end();
    EXPECT_EQ(result.messages, QStringList{unsavedRepairsMessage()});
    ASSERT_EQ(result.records.size(), 1);
    EXPECT_EQ(result.records[0].status, MeetingStatus::interrupted);
    EXPECT_EQ(test::readFile(meetingRecordPath(root, record.id)), bytes);
    // A temporary file left by the failed write would show up here, even a hidden one. The record
    // must be the only file in the folder.
    EXPECT_EQ(QDir(meetingFolderPath(root, record.id)).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QFileInfo(meetingRecordPath(root, record.id)).fileName()});
}

// The empty first argument gives the suite no prefix, and writeFaultName supplies the last part of
// each test's name.
INSTANTIATE_TEST_SUITE_P(, MeetingRepairOnAFailingDisk, ::testing::ValuesIn(test::kWriteFaults), test::writeFaultName);

// Opening a FIFO for reading normally blocks until some process opens it for writing, so a plain
// open of this record would hang the whole load. It has to be recognised and counted like any
// other unreadable record.
TEST(MeetingRepositoryLoad, AFifoInPlaceOfARecordIsCountedUnreadableWithoutWaiting)
{
    QTemporaryDir library;
    const MeetingRecord good = meeting(QStringLiteral("Good"));
    writeRecord(library.path(), good, good.id);
    const QString fifo = meetingRecordPath(library.path(), QUuid::createUuid());
    test::makeFifo(fifo);

    MeetingLibraryFiles files(library.path(), [](const QString&) {});
    MeetingLibraryLoadResult result;
    EXPECT_TRUE(test::readsWithoutWaiting(fifo, [&] { result = files.load(); }));
    EXPECT_EQ(result.messages, QStringList{unreadableMeetingsMessage(1)});
    ASSERT_EQ(result.records.size(), 1);
    EXPECT_EQ(result.records[0].id, good.id);
    // Still a FIFO, so the load has neither removed it nor put a file in its place.
    EXPECT_TRUE(test::isFifo(fifo));
}

// A cut-off recording whose track is a FIFO: its repair neither finishes nor measures it, and
// the load goes on with the other track.
TEST(MeetingRepositoryLoad, AFifoInPlaceOfACutOffTrackIsPassedOverWithoutWaiting)
{
    QTemporaryDir library;
    MeetingRecord recording = meeting(QStringLiteral("Recording"), 300);
    recording.status = MeetingStatus::recording;
    recording.microphoneFile = QStringLiteral("microphone.caf");
    recording.systemFile = QStringLiteral("system.caf");
    // Starts at zero, so the length found after the load must have been measured.
    recording.duration = 0;
    writeRecord(library.path(), recording, recording.id);
    const QString fifo = meetingAudioPath(library.path(), recording.microphoneFile, recording.id).value();
    test::makeFifo(fifo);
    writeSilentTrack(meetingAudioPath(library.path(), recording.systemFile, recording.id).value(), 96000, 48000);

    MeetingLibraryFiles files(library.path(), [](const QString&) {});
    MeetingLibraryLoadResult result;
    EXPECT_TRUE(test::readsWithoutWaiting(fifo, [&] { result = files.load(); }));
    ASSERT_EQ(result.records.size(), 1);
    EXPECT_EQ(result.records[0].status, MeetingStatus::interrupted);
    // Only the system track counts: 96000 / 48000 = 2 s. The FIFO adds nothing and does not stop
    // the repair.
    EXPECT_DOUBLE_EQ(result.records[0].duration, 2.0);
    EXPECT_TRUE(test::isFifo(fifo));
}

TEST(MeetingRepositoryLoad, OrdersNewestFirstKeepingListingOrderForEqualStarts)
{
    test::TemporaryHome home;
    const QString root = defaultMeetingLibraryDirectory();
    QList<MeetingRecord> records;
    for (int i = 0; i < 6; ++i) {
        // Meetings 0 to 3 start at 500, meeting 4 at 100 and meeting 5 at 900, so 5 has to come
        // first and 4 last, however the folder lists them.
        records.append(meeting(QString::number(i), i < 4 ? 500 : (i == 4 ? 100 : 900)));
        writeRecord(root, records.last(), records.last().id);
    }
    MeetingRepository repository(root);
    const auto result = test::load(repository);
    QStringList titles;
    for (const MeetingRecord& record : result.records)
        titles.append(record.event.title);
    // The four meetings that started together come in the order the folder lists them.
    QStringList listed;
    // QDir::Unsorted gives the names in the order the file system returns them, which is the order
    // the load has to keep for equal starts. The default would sort them by name.
    for (const QString& name : QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                    QDir::Unsorted)) {
        for (const MeetingRecord& record : records) {
            // Only the four equal starts are collected. The titles 5 and 4 are put around them in
            // the comparison below.
            if (QUuid::fromString(name) == record.id && record.startedAt.seconds == 500)
                listed.append(record.event.title);
        }
    }
    EXPECT_EQ(titles, QStringList{QStringLiteral("5")} + listed + QStringList{QStringLiteral("4")});
}

// A library that cannot be listed fails the load as a whole, unlike a single unreadable meeting,
// which is only counted. With a plain file at the root, listing fails with the system's "Not a
// directory", and that text ends the message.
TEST(MeetingRepositoryLoad, FailsWhenTheLibraryCannotBeListed)
{
    test::TemporaryHome home;
    const QString root = home.path() + QStringLiteral("/Meetings");
    test::writeFile(root, "a file where the library should be");
    MeetingRepository repository(root);
    const auto outcome =
        test::awaitOutcome<MeetingRepository::LoadResult>([&](QObject* context, auto done) { repository.load(context, done); });
    EXPECT_EQ(test::failureMessage(outcome), QStringLiteral("Couldn't open the meetings folder. Not a directory"));
}

// Files are decoded several at a time; the list must still be what reading them one by one
// in listing order gives: the same records in the same order, the same unreadable count.
TEST(MeetingRepositoryLoad, ReadsManyFilesAsReadingThemOneByOneWould)
{
    QTemporaryDir library;
    const QString root = library.path();
    for (int i = 0; i < 60; ++i) {
        // The remainder i % 4 gives four start times a minute apart, shared by 15 meetings each,
        // so the result depends heavily on listing order being kept for equal starts.
        MeetingRecord record = meeting(QStringLiteral("Meeting %1").arg(i), 700000000 + (i % 4) * 60);
        // Between 0 and 4 segments make the files differ in size, so files decoded side by side
        // may well finish out of order. The text has characters outside ASCII to take the encoding
        // through its longer forms.
        for (int s = 0; s < i % 5; ++s)
            record.transcript.append({QStringLiteral("system-%1").arg(s), QStringLiteral("speaker-1"), QStringLiteral("Zoë sagt „hallo“"),
                                      s * 2.0, s * 2.0 + 1, MeetingAudioTrack::system});
        QByteArray bytes = encodeMeetingRecord(record);
        // Nine meetings (3, 10, 17 and so on up to 59) lose half their bytes and are no longer
        // JSON. Meeting 38 meets both conditions and is only cut. Meeting 5 has no segments, so
        // the replacement finds nothing and its record stays whole.
        if (i % 7 == 3)
            bytes.chop(bytes.size() / 2); // cut off while written
        else if (i % 11 == 5)
            bytes.replace("\"track\":\"system\"", "\"track\":\"speaker\"");
        // Meetings 8, 21, 34 and 47 are written into a folder with a fresh id, so the record
        // inside does not match its folder.
        test::writeFile(meetingRecordPath(root, i % 13 == 8 ? QUuid::createUuid() : record.id), bytes);
    }

    QList<MeetingRecord> expected;
    int unreadable = 0;
    for (const QString& name : QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                    QDir::Unsorted)) {
        // Builds the expected result one folder at a time: parse, decode, then compare the
        // record's id with the folder's name.
        const auto object = parseJson(test::readFile(meetingRecordPath(root, QUuid::fromString(name))));
        try {
            // A failed parse and a foreign id are thrown as the decoder's own error type, so the
            // one handler below counts all three kinds of failure.
            if (!object)
                throw JsonDecodeError({}, "not JSON");
            const MeetingRecord record = meetingRecordFromJson(*object);
            if (uuidString(record.id).compare(name, Qt::CaseInsensitive) != 0)
                throw JsonDecodeError("id", "another meeting's");
            expected.append(record);
        } catch (const JsonDecodeError&) {
            ++unreadable;
        }
    }
    // Guards the fixture: with few or no damaged files, the comparison of counts would show
    // little.
    ASSERT_GT(unreadable, 5);
    // The sort has to be stable, since that is what keeps the listing order among meetings with
    // equal starts.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const MeetingRecord& a, const MeetingRecord& b) { return a.startedAt > b.startedAt; });

    MeetingLibraryFiles files(root, [](const QString&) {});
    const MeetingLibraryLoadResult result = files.load();
    EXPECT_EQ(result.records, expected);
    EXPECT_EQ(result.messages, QStringList{unreadableMeetingsMessage(unreadable)});
}

// A record, or a meeting's folder, that is a link to a valid record in another folder is
// refused at load as an unreadable one, and neither the load's repair nor a later save
// writes through the link.
TEST(MeetingRepositoryLoad, ALinkToARecordElsewhereIsRefusedAndNeverWrittenThrough)
{
    // A cut-off recording needs a repair, which writes the record. A recorded meeting needs none,
    // so the second case shows that a link is refused even when the load has nothing to write.
    const struct {
        const char* name;
        bool linkedFolder; // else the record itself is the link
        MeetingStatus status;
    } cases[] = {
        {"a record cut off while recording", false, MeetingStatus::recording},
        {"a record waiting for its analysis", false, MeetingStatus::recorded},
        {"a folder holding a cut-off record", true, MeetingStatus::recording},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir library;
        QTemporaryDir elsewhere;
        MeetingRecord record = meeting(QStringLiteral("Linked"));
        record.status = c.status;
        const QString target = elsewhere.filePath(QStringLiteral("meeting.json"));
        test::writeFile(target, encodeMeetingRecord(record));
        // Sets mode 0644, which differs from the 0600 the library gives its own files, so
        // tightening the mode through the link would show.
        ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                      | QFile::ReadOther));
        const QByteArray bytes = test::readFile(target);
        const QString folder = meetingFolderPath(library.path(), record.id);
        if (c.linkedFolder) {
            // The file in the other folder is named meeting.json, so linking that folder puts a
            // valid record exactly where the library looks for one.
            ASSERT_TRUE(QFile::link(elsewhere.path(), folder));
        } else {
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_TRUE(QFile::link(target, meetingRecordPath(library.path(), record.id)));
        }
        // Compares content and modes, because a load also tightens permissions and could reach the
        // target that way without writing a byte. It runs after the load and again after the save.
        const auto targetUnchanged = [&] {
            EXPECT_EQ(test::readFile(target), bytes);
            EXPECT_EQ(test::fileMode(target), 0644);
            EXPECT_EQ(test::fileMode(elsewhere.path()), 0755);
        };
        // QTemporaryDir creates its folder for the owner alone. Opening it to 0755 makes it
        // visible if the library narrows the mode of a linked folder.
        ASSERT_EQ(::chmod(QFile::encodeName(elsewhere.path()).constData(), 0755), 0);

        MeetingLibraryFiles files(library.path(), [](const QString&) {});
        MeetingLibraryLoadResult result;
        const QStringList logged =
            test::loggedWarnings("app.korvel.mac.MeetingRepository", [&] { result = files.load(); });
        EXPECT_TRUE(result.records.isEmpty());
        EXPECT_EQ(result.messages, QStringList{unreadableMeetingsMessage(1)});
        ASSERT_EQ(logged.size(), 1);
        EXPECT_TRUE(logged[0].contains(folder)) << logged[0].toStdString();
        EXPECT_TRUE(logged[0].contains(QStringLiteral("link"))) << logged[0].toStdString();
        targetUnchanged();

        record.event.title = QStringLiteral("Saved over the link");
        try {
            files.save(record, 1);
        } catch (const KorvelError&) { // a linked folder is not written into
        }
        targetUnchanged();
        // For a linked record the save has to put a private file of its own where the link was,
        // leaving the target alone. For a linked folder nothing more is checked than that the
        // target is unchanged.
        if (!c.linkedFolder) {
            EXPECT_FALSE(QFileInfo(meetingRecordPath(library.path(), record.id)).isSymLink());
            EXPECT_EQ(test::fileMode(meetingRecordPath(library.path(), record.id)), 0600);
        }
    }
}
