// The recordings folder and every clip's files are the owner's alone, whatever the process's
// file mode mask; a start makes those an earlier version left open private, and no link is
// followed on the way.

#include "Core/KorvelError.h"
#include "Modules/Recorder/RecorderClipLengths.h"
#include "Modules/Recorder/RecorderLibrary.h"
#include "Modules/Recorder/RecorderTranscriptFiles.h"
#include "Modules/Recorder/VoiceRecorderStore.h"
#include "Storage/HistoryDatabase.h"
#include "tests/Modules/Recorder/FakeVoiceAudio.h"
#include "tests/Modules/Recorder/RecorderAudioFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace korvel;
using namespace korvel::test;

namespace {

const QString kClip = QStringLiteral("5d0b7c2e-2222-4000-8000-00000000000a.m4a");
const QString kLinkedClip = QStringLiteral("5d0b7c2e-2222-4000-8000-00000000000b.m4a");

// A failed ASSERT in a helper returns from the helper alone: the calling test is marked as failed
// but runs on.
void setMode(const QString& path, mode_t mode) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0); }

} // namespace

TEST(RecorderPrivacy, AStartMakesTheFolderAndClipsAnEarlierVersionLeftOpenPrivate)
{
    // The mask object lives for the whole test, so it is in force for the files made here and for
    // the work of the store's start.
    UsualFileModeMask mask;
    TemporaryHome home;
    QTemporaryDir elsewhere;
    const QString folder = home.path() + QStringLiteral("/Recordings");
    ASSERT_TRUE(QDir().mkpath(folder));
    // 0755 lets everyone list and enter the folder; the start has to narrow it to 0700.
    setMode(folder, 0755);
    const QString clip = folder + QLatin1Char('/') + kClip;
    writeRecorderAudio(clip, 0.5);
    RecorderTranscriptDocument document;
    document.text = QStringLiteral("kept words");
    writeRecorderTranscript(document, clip);
    writeFile(recorderClipLengthsPath(folder), "{}");
    const QStringList files = {clip, recorderTranscriptJsonPath(clip), recorderTranscriptTextPath(clip),
                               recorderClipLengthsPath(folder)};
    // The modes are opened up after the writing because the writers themselves leave 0600, as the
    // next test checks; without this the start would have nothing to change.
    for (const QString& file : files)
        setMode(file, 0644);
    // A clip that is a link to a file elsewhere: that file's mode is not Korvel's to change.
    const QString outside = elsewhere.filePath(QStringLiteral("outside.m4a"));
    writeFile(outside, "audio");
    setMode(outside, 0644);
    ASSERT_TRUE(QFile::link(outside, folder + QLatin1Char('/') + kLinkedClip));

    auto audio = std::make_shared<FakeVoiceAudio>();
    auto store = std::make_unique<VoiceRecorderStore>(audio, folder, [] { return std::make_unique<HistoryDatabase>(); });
    EXPECT_TRUE(pumpUntil([&] { return store->isIdle(); }));
    store.reset(); // lets the file work asked for finish

    EXPECT_EQ(fileMode(folder), 0700);
    for (const QString& file : files)
        EXPECT_EQ(fileMode(file), 0600) << file.toStdString();
    // chmod on a link's path changes the file it points to, so a start that treated the linked
    // clip like the others would leave 0600 here.
    EXPECT_EQ(fileMode(outside), 0644);
    EXPECT_TRUE(QFileInfo(folder + QLatin1Char('/') + kLinkedClip).isSymLink());
}

TEST(RecorderPrivacy, NewFolderClipsAndSidecarsAreTheOwnersAlone)
{
    UsualFileModeMask mask;
    TemporaryHome home;
    // The test makes no folder itself, so makeRecordingsDirectory has to create what is missing of
    // this two-level path. The mode is checked on the last level.
    const QString folder = home.path() + QStringLiteral("/Data/Recordings");
    makeRecordingsDirectory(folder);
    const QString clip = folder + QLatin1Char('/') + kClip;
    writeRecorderAudio(clip, 0.5);
    RecorderTranscriptDocument document;
    document.text = QStringLiteral("new words");
    writeRecorderTranscript(document, clip);
    RecorderClipLengths lengths(folder);
    // The callback answers 0.5 without opening the clip. The returned length is not needed here;
    // the file that save() leaves is what gets checked.
    lengths.length(QFileInfo(clip), [](const QString&) { return 0.5; });
    lengths.save();

    // No chmod is made in this test, so these modes are the work of the functions that created the
    // folder and files.
    EXPECT_EQ(fileMode(folder), 0700);
    for (const QString& file :
         {clip, recorderTranscriptJsonPath(clip), recorderTranscriptTextPath(clip), recorderClipLengthsPath(folder)})
        EXPECT_EQ(fileMode(file), 0600) << file.toStdString();
}

// A link at a new clip's name is refused, never recorded through.
TEST(RecorderPrivacy, ARecordingNeverWritesThroughALinkAtTheClipsName)
{
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("outside.m4a"));
    writeFile(outside, "kept");
    setMode(outside, 0644);
    const QString clip = folder.filePath(kClip);
    ASSERT_TRUE(QFile::link(outside, clip));

    // The link's target exists and can be written, so the error has to come from refusing the
    // link, not from a failed open of the target.
    EXPECT_THROW(writeRecorderAudio(clip, 0.5), KorvelError);
    // Both content and mode are checked, since a call that ends by throwing could still have
    // emptied the target or changed its 0644 on the way.
    EXPECT_EQ(readFile(outside), QByteArray("kept"));
    EXPECT_EQ(fileMode(outside), 0644);
}
