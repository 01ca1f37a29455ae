/*
 * Cuts real track files in temporary folders and compares the samples, the raw bytes and the
 * folder listing with what was there before. trim() works on one file and a duration; trimTracks()
 * works on a meeting, turning one cutoff into a duration for each track by subtracting that
 * track's offset. The meeting tests hold it to all or nothing: when one track fails, both must be
 * left as they were. Folder listings include hidden files, so that a working copy left behind
 * shows up.
 */
#include "Meetings/Capture/MeetingAudioTrimmer.h"
#include "tests/Meetings/Capture/CaptureFixtures.h"
#include "tests/support/FlushTrace.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <limits>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace korvel;
using namespace korvel::test;
using TrimOutcome = MeetingAudioTrimmer::Outcome;
using TrackCut = MeetingAudioTrimmer::TrackCut;
using MeetingCut = MeetingAudioTrimmer::MeetingCut;

namespace {

class AudioTrimmerTest : public testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Everything in the folder, hidden files included.
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir;
};

// A meeting folder whose microphone track lasts 8 s at 8 kHz; the system track is up to the test.
struct MeetingFolder {
    // The body runs after the members below are initialised, so the path is ready when the track
    // is written.
    MeetingFolder() { writeTrack(microphone, 8000, ramp(8 * 8000)); }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Must stay declared before the two paths: members are initialised in this order, and file()
    // reads the folder.
    QTemporaryDir dir;
    const QString microphone = file("microphone.caf");
    const QString system = file("system.caf");
};

// Marks a file immutable for its lifetime, so that renaming over it or removing it fails
// even for root. `applied` is false where the file system or the process refuses.
class ImmutableFile {
public:
    explicit ImmutableFile(const QString& path) : m_path(QFile::encodeName(path)) { applied = setFlag(true); }
    ~ImmutableFile()
    {
        if (applied)
            setFlag(false);
    }
    // A copy would clear the flag when it is destroyed, while the first object still counts on it.
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;
    bool applied = false;

private:
    bool setFlag(bool on) const
    {
        // Opened for reading only, because an immutable file cannot be opened for writing and the
        // destructor has to reach it to clear the flag.
        const int fd = ::open(m_path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        // The current flags are read first and only one bit is changed, so that whatever else the
        // file system set on the file survives.
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }
    QByteArray m_path;
};

} // namespace

TEST_F(AudioTrimmerTest, CutsATrackToTheDurationTimesTheRate)
{
    const QString track = path("microphone.caf");
    writeTrack(track, 48000, ramp(12 * 48000));
    EXPECT_EQ(MeetingAudioTrimmer::trim(track, 10.5), TrimOutcome::trimmed);
    const TrackContents cut = readTrack(track);
    EXPECT_EQ(cut.sampleRate, 48000);
    EXPECT_EQ(cut.channels, 1);
    EXPECT_EQ(cut.samples, ramp(504000)); // 10.5 x 48 000 frames, from the start
    // The track alone is left, so the cut put no second file beside it.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("microphone.caf")});
}

TEST_F(AudioTrimmerTest, TracksThatCannotBeCutStayAsTheyWere)
{
    const QString track = path("system.caf");
    writeTrack(track, 8000, ramp(8000));
    // Taken once, before the loop: no case may change the track, so each is compared with the same
    // starting state.
    const QByteArray bytes = readFile(track);
    const QDateTime modified = QFileInfo(track).lastModified();
    const QString notAudio = path("notes.caf");
    writeFile(notAudio, "not audio");

    // The track holds 8000 frames at 8 kHz, one second. 0.00006 s is 0.48 of a frame, which rounds
    // to none, and a NaN compares false with any bound, so a plain test for zero or less would let
    // it through.
    const struct {
        const char* name;
        QString url;
        double duration;
        TrimOutcome outcome;
    } cases[] = {
        {"the whole length", track, 1.0, TrimOutcome::unchanged},
        {"beyond the end", track, 60, TrimOutcome::unchanged},
        {"zero", track, 0, TrimOutcome::failed},
        {"negative (cutoff before the track)", track, -2, TrimOutcome::failed},
        {"under half a frame", track, 0.00006, TrimOutcome::failed},
        {"not a number", track, std::numeric_limits<double>::quiet_NaN(), TrimOutcome::failed},
        {"missing file", path("missing.caf"), 0.5, TrimOutcome::failed},
        {"not an audio file", notAudio, 0.5, TrimOutcome::failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MeetingAudioTrimmer::trim(c.url, c.duration), c.outcome);
        EXPECT_EQ(readFile(track), bytes);
        // The modification time also catches a track rewritten with the same bytes.
        EXPECT_EQ(QFileInfo(track).lastModified(), modified);
        EXPECT_EQ(entries(), (QStringList{QStringLiteral("notes.caf"), QStringLiteral("system.caf")}));
    }
}

TEST_F(AudioTrimmerTest, AMeetingIsCutOnBothTracksOrNotAtAll)
{
    struct Case {
        const char* name;
        double systemOffset;
        double cutoff;
        bool corruptSystem;
        MeetingCut expected;
        std::int64_t microphoneFrames; // after the cut; the microphone starts at 0 and lasts 8 s
        std::int64_t systemFrames;     // -1: no file; the system track lasts 4 s from its offset
    };
    // Each track keeps the cutoff minus its offset. With the system at 1.0 s, a cutoff of 3.0
    // leaves it 2 s, or 16000 frames, while 6.0 asks for 5 s of a 4 s track and changes nothing.
    // At an offset of 3.0 or 5.0 nothing of it is left and its file goes. A cutoff of zero would
    // empty the microphone track, which fails the whole cut.
    const Case cases[] = {
        {"both cut", 1.0, 3.0, false, {false, TrackCut::trimmed, TrackCut::trimmed}, 3 * 8000, 2 * 8000},
        {"system ends before the cutoff", 1.0, 6.0, false, {false, TrackCut::trimmed, TrackCut::unchanged}, 6 * 8000,
         4 * 8000},
        {"system starts after the cutoff", 5.0, 3.0, false, {false, TrackCut::trimmed, TrackCut::emptied}, 3 * 8000, -1},
        {"system starts at the cutoff", 3.0, 3.0, false, {false, TrackCut::trimmed, TrackCut::emptied}, 3 * 8000, -1},
        {"system unreadable", 1.0, 3.0, true, {true, TrackCut::unchanged, TrackCut::unchanged}, 8 * 8000, -2},
        {"cutoff at zero", 1.0, 0.0, false, {true, TrackCut::unchanged, TrackCut::unchanged}, 8 * 8000, 4 * 8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeetingFolder meeting;
        const QString& microphone = meeting.microphone;
        const QString& system = meeting.system;
        // The system ramp starts at 7 and the microphone's at 0, so neither track's samples can
        // pass for the other's.
        if (c.corruptSystem)
            writeFile(system, "garbage");
        else
            writeTrack(system, 8000, ramp(4 * 8000, 7));

        const MeetingCut cut = MeetingAudioTrimmer::trimTracks({microphone, 0.0}, {system, c.systemOffset}, c.cutoff);
        EXPECT_EQ(cut, c.expected);
        EXPECT_EQ(readTrack(microphone).samples, ramp(int(c.microphoneFrames)));
        if (c.systemFrames == -1)
            EXPECT_FALSE(QFileInfo::exists(system));
        else if (c.systemFrames == -2)
            EXPECT_EQ(readFile(system), QByteArray("garbage"));
        else
            EXPECT_EQ(readTrack(system).samples, ramp(int(c.systemFrames), 7));
        const QStringList left = QDir(meeting.dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& name : left)
            EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
    }
}

TEST_F(AudioTrimmerTest, AMeetingWithoutASystemFileCutsTheMicrophoneAlone)
{
    const QString microphone = path("microphone.caf");
    writeTrack(microphone, 8000, ramp(8000));
    // The microphone starts at 0.25 s, so a cutoff of 0.75 keeps 0.5 s, or 4000 frames. The absent
    // system track counts as unchanged, not as a failure.
    const MeetingCut cut = MeetingAudioTrimmer::trimTracks({microphone, 0.25}, {QString(), 0}, 0.75);
    EXPECT_EQ(cut, (MeetingCut{false, TrackCut::trimmed, TrackCut::unchanged}));
    EXPECT_EQ(readTrack(microphone).samples.size(), 4000u);
}

TEST_F(AudioTrimmerTest, AReplacementThatFailsPutsBothTracksBack)
{
    struct Case {
        const char* name;
        const char* locked;  // the track whose replacement or removal fails
        double systemOffset; // the microphone starts at 0 and lasts 8 s, the system lasts 4 s
    };
    // With the cutoff at 3.0 s, an offset of 1.0 makes the system cut replace its file, while 5.0
    // leaves nothing of the track and makes it remove the file. Between them the rows fail both
    // kinds of step, and a replacement on either track.
    const Case cases[] = {
        {"the system cut cannot replace its track", "system.caf", 1.0},
        {"the emptied system track cannot be removed", "system.caf", 5.0},
        {"the microphone cut cannot replace its track", "microphone.caf", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeetingFolder meeting;
        const QString& microphone = meeting.microphone;
        const QString& system = meeting.system;
        writeTrack(system, 8000, ramp(4 * 8000, 7));
        const QByteArray microphoneBytes = readFile(microphone);
        const QByteArray systemBytes = readFile(system);

        // Locked only after the tracks are written and read, since an immutable file takes no
        // writes. Declared after the folder, so it is destroyed first and the folder can then be
        // removed.
        const ImmutableFile lock(meeting.file(c.locked));
        // Skipping returns from the test, so the remaining cases do not run either.
        if (!lock.applied)
            GTEST_SKIP() << "files cannot be made immutable here";
        const MeetingCut cut = MeetingAudioTrimmer::trimTracks({microphone, 0.0}, {system, c.systemOffset}, 3.0);

        EXPECT_EQ(cut, (MeetingCut{true, TrackCut::unchanged, TrackCut::unchanged}));
        EXPECT_EQ(readFile(microphone), microphoneBytes);
        EXPECT_EQ(readFile(system), systemBytes);
        // Neither cut copies nor set-aside originals may remain once the tracks are back.
        EXPECT_EQ(QDir(meeting.dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                  (QStringList{QStringLiteral("microphone.caf"), QStringLiteral("system.caf")}));
    }
}

namespace {
class AudioTrimmerOnDisk : public testing::TestWithParam<DurableSave> {};
} // namespace

// A power cut right after a cut keeps it: the kernel sees each cut copy flushed before it
// replaces its track, and the meeting's folder after.
TEST_P(AudioTrimmerOnDisk, ACutCopyIsOnDiskBeforeItReplacesItsTrackAndTheFolderAfter)
{
    checkDurableSave(GetParam());
}

// Each entry gives a name, a save to run in a folder and the files that save replaces. The names
// become test name suffixes, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cuts, AudioTrimmerOnDisk,
    testing::Values(
        DurableSave{"OneTrack",
                    [](const QString& folder) {
                        const QString track = folder + QStringLiteral("/microphone.caf");
                        writeTrack(track, 8000, ramp(8 * 8000));
                        ASSERT_EQ(MeetingAudioTrimmer::trim(track, 3.0), TrimOutcome::trimmed);
                    },
                    {QStringLiteral("microphone.caf")}},
        DurableSave{"BothTracksOfAMeeting",
                    [](const QString& folder) {
                        const QString microphone = folder + QStringLiteral("/microphone.caf");
                        const QString system = folder + QStringLiteral("/system.caf");
                        writeTrack(microphone, 8000, ramp(8 * 8000));
                        writeTrack(system, 8000, ramp(4 * 8000, 7));
                        // The offset of 1.0 s leaves 2 s of the system track, so both files are
                        // replaced and neither is removed.
                        ASSERT_EQ(MeetingAudioTrimmer::trimTracks({microphone, 0.0}, {system, 1.0}, 3.0),
                                  (MeetingCut{false, TrackCut::trimmed, TrackCut::trimmed}));
                    },
                    {QStringLiteral("microphone.caf"), QStringLiteral("system.caf")}}),
    [](const testing::TestParamInfo<DurableSave>& info) { return std::string(info.param.name); });
