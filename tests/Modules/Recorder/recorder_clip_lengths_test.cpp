/*
 * Checks that clip lengths, once read from the audio, are kept in the recordings folder and used
 * again until a clip's file changes. In the fixture, start() stands for one start of the
 * application: it asks for the lengths of some paths, notes which files had to be opened and saves
 * what is new. Tests run several starts over one folder and compare those notes, so lengths pass
 * from one start to the next through the disk alone. The final test makes the same round trip
 * through a whole store, with fake audio that counts its reads.
 */
#include "Modules/Recorder/RecorderClipLengths.h"
#include "Modules/Recorder/VoiceRecorderStore.h"
#include "Platform/AacAudio/AacFileReader.h"
#include "Storage/HistoryDatabase.h"
#include "tests/Modules/Recorder/FakeVoiceAudio.h"
#include "tests/Modules/Recorder/RecorderAudioFixture.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace korvel;
using namespace korvel::test;

namespace {

// The length of 1024 samples in seconds, used below as the least amount by which a changed clip
// must fall short of 4 s.
constexpr double kClipFrame = 1024.0 / AacFileWriter::kSampleRate;

class RecorderClipLengthsTest : public ::testing::Test {
protected:
    QString clip(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // One start over `paths`: their lengths, read through audioFileDuration() where not kept,
    // and kept for the next start as the store does.
    std::map<QString, double> start(const QStringList& paths)
    {
        // A new object for each start, so that it can know earlier lengths only from the folder.
        RecorderClipLengths lengths(folder.path());
        std::map<QString, double> found;
        for (const QString& path : paths)
            found[path] = lengths.length(QFileInfo(path), [&](const QString& read) {
                // The callback runs only when no kept length fits the file, so this list is the
                // record of misses. start() never clears it; a test does so before the start it
                // wants to look at.
                readPaths << read;
                return audioFileDuration(read);
            });
        if (lengths.changed())
            lengths.save();
        return found;
    }

    static void setModified(const QString& path, const QDateTime& time)
    {
        // setFileTime() needs an open file, and ReadWrite opens it without truncating, which
        // WriteOnly would do.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    }

    QTemporaryDir folder;
    QStringList readPaths; // the files start() read, in order
};

} // namespace

TEST_F(RecorderClipLengthsTest, AKeptLengthIsUsedUntilTheFileChanges)
{
    const QString changing = clip("changing.m4a");
    const QString other = clip("other.m4a");
    writeRecorderAudio(other, 1.0);
    // Read directly, so that kept lengths can be compared with it exactly. Only the requested 4.0
    // s below needs a tolerance, as the encoded length may differ a little.
    const double otherLength = audioFileDuration(other);

    struct Change {
        const char* name;
        std::function<void(const QString&)> apply;
        bool completed; // the container states the length; else it comes from the packets
    };
    const Change changes[] = {
        {"recorded again, shorter", [](const QString& path) { writeRecorderAudio(path, 2.5); }, true},
        // Cut off as by a crash: no fragment index, so only the whole fragments count.
        {"cut off, its time put back",
         [](const QString& path) {
             // With the old time put back, the smaller size is the only one of the two that still
             // tells of the change.
             const QDateTime modified = QFileInfo(path).lastModified();
             QFile file(path);
             ASSERT_TRUE(file.resize(file.size() / 2));
             setModified(path, modified);
         },
         false},
        {"its end zeroed, same size, modified later",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             const qint64 size = file.size();
             ASSERT_TRUE(file.seek(size / 2));
             // The rest is size - size / 2 so that odd sizes come out even: of 1001 bytes, 500
             // stay and 501 are zeroed, and the size remains 1001.
             file.write(QByteArray(size - size / 2, '\0'));
             // Closed first, since a buffered write reaching the disk later would set the
             // modification time again.
             file.close();
             setModified(path, QFileInfo(path).lastModified().addSecs(5));
         },
         false},
    };
    for (const Change& change : changes) {
        // From the second round on, the kept entry still describes the previous round's changed
        // clip, so the first start also has to notice this rewrite.
        writeRecorderAudio(changing, 4.0);
        auto lengths = start({changing, other});
        EXPECT_NEAR(lengths[changing], 4.0, 0.05) << change.name;
        EXPECT_EQ(lengths[other], otherLength) << change.name;

        change.apply(changing);
        const double changed = audioFileDuration(changing);
        EXPECT_EQ(containerAudioDuration(changing).has_value(), change.completed) << change.name;
        if (!change.completed) {
            EXPECT_EQ(changed, audioPacketDuration(changing)) << change.name;
        }
        // The lower bound shows that some audio was still found, the upper one that the old 4 s
        // length cannot pass for the new one.
        EXPECT_GT(changed, 0.5) << change.name;
        EXPECT_LT(changed, 4.0 - kClipFrame) << change.name;

        readPaths.clear();
        lengths = start({changing, other});
        EXPECT_EQ(readPaths, QStringList{changing}) << change.name;
        EXPECT_EQ(lengths[changing], changed) << change.name;
        EXPECT_EQ(lengths[other], otherLength) << change.name;

        // The new length is kept in its turn, exactly.
        readPaths.clear();
        EXPECT_EQ(start({changing, other}), lengths) << change.name;
        EXPECT_TRUE(readPaths.isEmpty()) << change.name;
    }
}

TEST_F(RecorderClipLengthsTest, UnreadableClipsAndAMalformedFileAreReadAgain)
{
    const QString clipPath = clip("clip.m4a");
    const QString garbage = clip("garbage.m4a");
    writeRecorderAudio(clipPath, 1.0);
    writeFile(garbage, "not audio");
    // Broken JSON, an array at the top, an entry with text for its size, and a number where an
    // entry belongs. None of them may supply a length or stop the others from being read.
    const QByteArray malformed[] = {"{", "[]", R"({"clip.m4a": {"size": "big", "modified": 1, "seconds": 1}})",
                                    R"({"clip.m4a": 7})"};
    for (const QByteArray& kept : malformed) {
        // Replaces what the previous round's start saved, so that each round begins with malformed
        // content.
        writeFile(recorderClipLengthsPath(folder.path()), kept);
        readPaths.clear();
        const auto lengths = start({clipPath, garbage});
        EXPECT_EQ(readPaths, (QStringList{clipPath, garbage})) << kept.constData();
        EXPECT_EQ(lengths.at(clipPath), audioFileDuration(clipPath)) << kept.constData();
        EXPECT_EQ(lengths.at(garbage), 0) << kept.constData();
    }
    // The clip is kept now; the unreadable file never is.
    readPaths.clear();
    start({clipPath, garbage});
    EXPECT_EQ(readPaths, QStringList{garbage});
}

TEST(RecorderStoreClipLengths, AStartKeepsTheLengthsTheNextOneUses)
{
    TemporaryHome home;
    const QString folder = home.path() + QStringLiteral("/Recordings");
    QDir().mkpath(folder);
    const QString first = folder + QStringLiteral("/5d0b7c2e-2222-4000-8000-000000000001.m4a");
    const QString second = folder + QStringLiteral("/5d0b7c2e-2222-4000-8000-000000000002.m4a");
    writeFile(first, "audio");
    writeFile(second, "audio");
    auto audio = std::make_shared<FakeVoiceAudio>();
    audio->durations = {{first, 12.5}, {second, 3.25}};
    // Hands the store back with its lengths, so the caller decides when it goes away.
    const auto startStore = [&] {
        auto store = std::make_unique<VoiceRecorderStore>(audio, folder, [] { return std::make_unique<HistoryDatabase>(); });
        EXPECT_TRUE(pumpUntil([&] { return !store->isLoading(); }));
        std::map<QString, double> lengths;
        for (const RecorderRecording& recording : store->recordings())
            lengths[recording.path] = recording.duration;
        return std::pair(std::move(store), lengths);
    };

    auto [store, lengths] = startStore();
    EXPECT_EQ(lengths, (std::map<QString, double>{{first, 12.5}, {second, 3.25}}));
    EXPECT_EQ(audio->fileReads, 2);
    // The lengths may be written after loading has ended, so the file is awaited before the store
    // is dropped.
    ASSERT_TRUE(pumpUntil([&] { return QFileInfo::exists(recorderClipLengthsPath(folder)); }));
    store.reset();

    // Lengths the fake no longer gives show that the kept ones were used.
    audio->durations = {{first, 99}, {second, 99}};
    EXPECT_EQ(startStore().second, (std::map<QString, double>{{first, 12.5}, {second, 3.25}}));
    // Still 2, the reads of the first start: the second opened no audio.
    EXPECT_EQ(audio->fileReads, 2);
}
