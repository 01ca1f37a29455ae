// The library's folders and files are the owner's alone, whatever the process's file mode
// mask, so a meeting folder copied or moved out of the private data folder stays private.

#include "Meetings/Repository/MeetingLibraryFiles.h"
#include "Meetings/Repository/MeetingLibraryLayout.h"
#include "Platform/AudioFile/AudioFile.h"
#include "tests/Meetings/Repository/RepositoryTestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace korvel;
using test::meeting;

namespace {

using test::UsualFileModeMask;

// Uses lstat, so a link would report its own mode and not its target's. The mask drops the file
// type bits. If lstat fails, the zeroed struct gives mode 0, which matches none of the expected
// modes.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

TEST(MeetingLibraryPrivacy, NewFoldersFilesAndTracksAreTheOwnersAlone)
{
    // Has to be set before anything is created, because the mask acts at creation. Under it plain
    // files come out as 0644 and folders as 0755, as the next test checks.
    UsualFileModeMask mask;
    QTemporaryDir home;
    // Neither level exists yet, so the save has to create both Korvel and Meetings, and both must
    // be private.
    const QString root = home.path() + QStringLiteral("/Korvel/Meetings");
    MeetingLibraryFiles files(root, [](const QString&) {});
    const MeetingRecord record = meeting(QStringLiteral("Private"));
    files.save(record, 1);

    int status = 0;
    // The track comes after the save because the meeting's folder must already exist.
    const QString track = meetingAudioPath(root, kMeetingMicrophoneFileName, record.id).value();
    ASSERT_TRUE(AudioFileWriter::create(track, cafFloatSettings(48000), status)) << status;

    const std::pair<QString, mode_t> expected[] = {
        {home.path() + QStringLiteral("/Korvel"), 0700},
        {root, 0700},
        {meetingFolderPath(root, record.id), 0700},
        {meetingRecordPath(root, record.id), 0600},
        {track, 0600},
    };
    for (const auto& [path, mode] : expected)
        EXPECT_EQ(modeOf(path), mode) << path.toStdString();
}

TEST(MeetingLibraryPrivacy, ALibraryAnEarlierVersionMadeIsMadePrivateWhenLoaded)
{
    UsualFileModeMask mask;
    QTemporaryDir home;
    const QString root = home.path() + QStringLiteral("/Meetings");
    const MeetingRecord record = meeting(QStringLiteral("Older"));
    const QString folder = meetingFolderPath(root, record.id);
    ASSERT_TRUE(QDir().mkpath(folder));
    test::writeFile(meetingRecordPath(root, record.id), encodeMeetingRecord(record));
    test::writeFile(folder + QStringLiteral("/microphone.caf"), "not really audio");
    // An executable file shows that the owner's own bits are kept: 0755 becomes 0700, not 0600.
    const QString executable = folder + QStringLiteral("/tool");
    test::writeFile(executable, "");
    ::chmod(QFile::encodeName(executable).constData(), 0755);
    ::chmod(QFile::encodeName(root).constData(), 0755);
    // Confirms that the fixture really starts out readable by others, or the checks after the load
    // would prove nothing.
    ASSERT_EQ(modeOf(folder), 0755);
    ASSERT_EQ(modeOf(meetingRecordPath(root, record.id)), 0644);

    MeetingLibraryFiles files(root, [](const QString&) {});
    // The load alone has to tighten the modes, since nothing has been saved yet.
    ASSERT_EQ(files.load().records.size(), 1);
    const std::pair<QString, mode_t> expected[] = {
        {root, 0700},
        {folder, 0700},
        {meetingRecordPath(root, record.id), 0600},
        {folder + QStringLiteral("/microphone.caf"), 0600},
        {executable, 0700},
    };
    for (const auto& [path, mode] : expected)
        EXPECT_EQ(modeOf(path), mode) << path.toStdString();

    // A save over a file an earlier version left readable makes it private too.
    ::chmod(QFile::encodeName(meetingRecordPath(root, record.id)).constData(), 0644);
    files.save(record, 1);
    EXPECT_EQ(modeOf(meetingRecordPath(root, record.id)), 0600);
}

} // namespace
