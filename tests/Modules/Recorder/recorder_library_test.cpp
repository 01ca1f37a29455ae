/*
 * Covers how a folder of files becomes the list of recordings, and how that list is merged,
 * searched and deleted from. Loading, merging and matching are called directly, with fixed lengths
 * or hand-made recordings; deletion runs through a store. The fixture gives each test its own home
 * folder, which holds the recordings, and the store gets fake audio. A store works in the
 * background, so tests wait for it to be idle before they look at search results, the index or the
 * Trash.
 */
#include "Core/Clock.h"
#include "Modules/Recorder/RecorderLibrary.h"
#include "Modules/Recorder/RecorderTranscriptFiles.h"
#include "Modules/Recorder/VoiceRecorderStore.h"
#include "Platform/Trash/Trash.h"
#include "Storage/HistoryDatabase.h"
#include "tests/Modules/Recorder/FakeVoiceAudio.h"
#include "tests/support/Fifo.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// One id in lower and one in upper case, since file names may carry either. Both are compared as
// QUuid where the case must not matter, and as paths where it must be kept.
const QString kLowerId = QStringLiteral("5d0b7c2e-2222-4000-8000-00000000000a");
const QString kUpperId = QStringLiteral("5D0B7C2E-2222-4000-8000-00000000000B");

class RecorderLibraryTest : public ::testing::Test {
protected:
    QString folder() const { return home.path() + QStringLiteral("/Recordings"); }
    QString file(const QString& name) const { return folder() + QLatin1Char('/') + name; }
    // Creates the folder when first needed, writes the file and returns its full path. The default
    // content is not real audio, which is enough because lengths come from elsewhere.
    QString add(const QString& name, const QByteArray& data = "audio")
    {
        QDir().mkpath(folder());
        writeFile(file(name), data);
        return file(name);
    }
    std::vector<RecorderRecording> load()
    {
        // The callback stands in for reading audio, so that each listed clip gets a length of 1.5
        // s.
        return loadRecorderLibrary(folder(), [](const QFileInfo&) { return 1.5; }, SystemClock::shared());
    }
    std::unique_ptr<VoiceRecorderStore> makeStore()
    {
        auto store = std::make_unique<VoiceRecorderStore>(audio, folder(), [] { return std::make_unique<HistoryDatabase>(); });
        // The store is handed over only after its load, so callers can count recordings at once.
        settle(*store);
        return store;
    }
    // Waits for the library: its load, searches, index changes and file work.
    static void settle(const VoiceRecorderStore& store) { EXPECT_TRUE(pumpUntil([&] { return store.isIdle(); })); }

    // Outlives the stores, which are locals of the tests and are destroyed before the fixture.
    TemporaryHome home;
    std::shared_ptr<FakeVoiceAudio> audio = std::make_shared<FakeVoiceAudio>();
};

// Builds a recording without any file. The id is random, so a test that needs it must read it from
// the result, and the transcript is left unset.
RecorderRecording recordingAt(const QString& isoDate, const QString& path = QStringLiteral("/r/clip.m4a"))
{
    RecorderRecording recording;
    recording.id = QUuid::createUuid();
    recording.path = path;
    recording.date = ReferenceDate::fromDateTime(QDateTime::fromString(isoDate, Qt::ISODate));
    return recording;
}

} // namespace

TEST_F(RecorderLibraryTest, ListsUuidNamedAudioWithItsSidecars)
{
    const QString lowerPath = add(kLowerId + QStringLiteral(".M4A"));
    // This file and the next three must not be listed: a name that is no UUID, a transcript
    // without its audio, the null UUID, and an extension other than m4a.
    add(QStringLiteral("notes.m4a"));
    add(QStringLiteral("5D0B7C2E-2222-4000-8000-00000000000C.json"), R"({"text":"alone"})");
    add(QStringLiteral("00000000-0000-0000-0000-000000000000.m4a"));
    add(QStringLiteral("5D0B7C2E-2222-4000-8000-00000000000D.wav"));
    const QString upperPath = add(kUpperId + QStringLiteral(".m4a"));
    writeRecorderTranscript({QStringLiteral("from json"), std::vector<RecorderTranscriptSegment>{{QStringLiteral("from json"), 0, 1, std::nullopt}}},
                            upperPath);
    // Written after the transcript, so the text file now disagrees with the JSON file and the test
    // can tell which of them wins. The JSON file does.
    writeFile(recorderTranscriptTextPath(upperPath), "from text");
    // Without a JSON file the text file supplies the transcript, with the white space at both ends
    // removed and no segments.
    writeFile(recorderTranscriptTextPath(lowerPath), "  only text \n");

    const auto recordings = load();
    ASSERT_EQ(recordings.size(), 2u);
    // Matched by path and not by position, because two files written this close together can have
    // the same date in either order.
    for (const auto& recording : recordings) {
        EXPECT_EQ(recording.duration, 1.5);
        if (recording.path == lowerPath) {
            EXPECT_EQ(recording.id, QUuid(kLowerId));
            EXPECT_EQ(recording.transcript, QStringLiteral("only text"));
            EXPECT_EQ(recording.segments, std::nullopt);
        } else {
            EXPECT_EQ(recording.path, upperPath);
            EXPECT_EQ(recording.transcript, QStringLiteral("from json"));
            ASSERT_TRUE(recording.segments.has_value());
            EXPECT_EQ(recording.segments->size(), 1u);
        }
    }
    // Newest first; equal dates are allowed for the same reason.
    EXPECT_GE(recordings[0].date.seconds, recordings[1].date.seconds);
}

// A FIFO in place of a clip's transcript holds no load: the clip is listed beside the others,
// with what else it has.
TEST_F(RecorderLibraryTest, AFifoInPlaceOfATranscriptHoldsNoLoad)
{
    const QString clip = add(kLowerId + QStringLiteral(".m4a"));
    const QString other = add(kUpperId + QStringLiteral(".m4a"));
    writeFile(recorderTranscriptTextPath(other), "the other clip");
    // In the first case the JSON file blocks and the text file takes its place. In the second
    // there is no JSON file and the text blocks, so the clip is listed without a transcript.
    const struct {
        const char* name;
        QString fifo;
        QString text; // written to the text file unless it is the FIFO
        std::optional<QString> transcript;
    } cases[] = {
        {"the JSON file", recorderTranscriptJsonPath(clip), QStringLiteral("from the text file"),
         QStringLiteral("from the text file")},
        {"the text file", recorderTranscriptTextPath(clip), QString(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both paths are cleared for each round: the second one needs its FIFO where the first
        // left a text file, and must not meet the first one's FIFO.
        QFile::remove(recorderTranscriptJsonPath(clip));
        QFile::remove(recorderTranscriptTextPath(clip));
        if (!c.text.isEmpty())
            writeFile(recorderTranscriptTextPath(clip), c.text.toUtf8());
        makeFifo(c.fifo);
        std::vector<RecorderRecording> recordings;
        // The load runs inside the check and fills the list from there, so the result below is the
        // one obtained while the FIFO was in place.
        EXPECT_TRUE(readsWithoutWaiting(c.fifo, [&] { recordings = load(); }));
        ASSERT_EQ(recordings.size(), 2u);
        for (const RecorderRecording& recording : recordings)
            EXPECT_EQ(recording.transcript,
                      recording.path == clip ? c.transcript : std::optional(QStringLiteral("the other clip")))
                << recording.path.toStdString();
    }
}

TEST_F(RecorderLibraryTest, AFolderThatCannotBeMadeIsReported)
{
    // A plain file where a parent folder is needed makes creating the recordings folder fail.
    writeFile(home.path() + QStringLiteral("/blocker"), "a file");
    auto store = std::make_unique<VoiceRecorderStore>(audio, home.path() + QStringLiteral("/blocker/Recordings"),
                                                      [] { return std::make_unique<HistoryDatabase>(); });
    ASSERT_TRUE(pumpUntil([&] { return !store->isLoading(); }));
    // Only the start is compared, as the text after it gives the reason and can differ between
    // systems.
    EXPECT_TRUE(store->libraryError().startsWith(QStringLiteral("Recordings couldn’t be loaded: ")))
        << store->libraryError().toStdString();
    EXPECT_EQ(store->recordingCount(), 0);
}

TEST(RecorderLibraryMerge, KeepsWhatWasRecordedSinceAndListsEachOnce)
{
    // The date is given as bare seconds, so that the order expected below can be read off the
    // numbers.
    const auto at = [](const char* id, double seconds, double duration) {
        RecorderRecording recording;
        recording.id = QUuid(QString::fromLatin1(id));
        recording.path = QString::fromLatin1(id) + QStringLiteral(".m4a");
        recording.date = ReferenceDate{seconds};
        recording.duration = duration;
        return recording;
    };
    const char* made = "00000000-0000-4000-8000-000000000001";
    const char* older = "00000000-0000-4000-8000-000000000002";
    const char* newer = "00000000-0000-4000-8000-000000000003";
    const char* removed = "00000000-0000-4000-8000-000000000004";
    const char* sameDate = "00000000-0000-4000-8000-000000000005";
    // The clip made since the start was listed by the load too, shorter, as its file grew.
    const auto merged = mergeLoadedRecordings({at(made, 300, 12)},
                                              {at(older, 100, 1), at(made, 300, 2), at(removed, 250, 1),
                                               at(newer, 200, 1), at(sameDate, 300, 1)},
                                              {QUuid(QString::fromLatin1(removed))});
    // By date the result is 300, 300, 200, 100. The clip at 250 is left out because its id is
    // among the removed ones, and of the two at 300 the one already listed comes first.
    std::vector<QUuid> ids;
    for (const auto& recording : merged)
        ids.push_back(recording.id);
    EXPECT_EQ(ids, (std::vector<QUuid>{QUuid(QString::fromLatin1(made)), QUuid(QString::fromLatin1(sameDate)),
                                       QUuid(QString::fromLatin1(newer)), QUuid(QString::fromLatin1(older))}));
    // The entry made since the start wins over the loaded one with the same id: 12 s, not the 2 s
    // seen while its file was still growing.
    EXPECT_EQ(merged.front().duration, 12);
    // Nothing listed, loaded or removed gives an empty list.
    EXPECT_TRUE(mergeLoadedRecordings({}, {}, {}).empty());
}

TEST(RecorderSearch, MatchesDatesFileNamesAndTranscriptHits)
{
    const QTimeZone newYork("America/New_York");
    // 23:30 on 31 December in New York is already 1 January in UTC.
    const RecorderRecording evening = recordingAt(QStringLiteral("2027-01-01T04:30:00Z"),
                                                  QStringLiteral("/r/5D0B7C2E-2222-4000-8000-00000000000E.m4a"));
    struct Case {
        const char* query;
        bool matches;
    };
    // The dated queries with a hyphen are matched against the UTC date, so 2027- hits and 2026-
    // does not. File names match without regard to case, which the two in other case than the path
    // show.
    const Case cases[] = {
        {"2027-", true}, {"2027-01-01", true}, {"2026-", false}, {"5d0b7c", true}, {".M4A", true},
        {"2026", true}, // the local date still says 2026
        {"budget", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recorderRecordingMatches(evening, QString::fromUtf8(c.query), {}, newYork), c.matches) << c.query;
    // The same word that failed above matches once the recording's id is among the transcript
    // hits. The function takes those hits as given and does not search the transcript itself.
    EXPECT_TRUE(recorderRecordingMatches(evening, QStringLiteral("budget"), {evening.id}, newYork));
}

TEST_F(RecorderLibraryTest, SearchAndDeletionFollowTheFilesOnDisk)
{
    const QString lowerPath = add(kLowerId + QStringLiteral(".M4A"));
    // Two of the three clips contain the word searched for below; the third has no transcript and
    // can be found only by date or name.
    writeRecorderTranscript({QStringLiteral("quarterly budget review"), std::nullopt}, lowerPath);
    const QString upperPath = add(kUpperId + QStringLiteral(".m4a"));
    writeRecorderTranscript({QStringLiteral("budget lunch"), std::nullopt}, upperPath);
    const QString plainPath = add(QStringLiteral("5D0B7C2E-2222-4000-8000-00000000000F.m4a"));
    auto store = makeStore();
    ASSERT_EQ(store->recordingCount(), 3);
    EXPECT_EQ(store->libraryError(), QString());

    // A query of spaces counts as no search, so the whole library stays listed, without waiting.
    store->setQuery(QStringLiteral("   "));
    EXPECT_EQ(store->filteredRecordings().size(), 3u);
    store->setQuery(QStringLiteral("budget"));
    settle(*store);
    ASSERT_EQ(store->filteredRecordings().size(), 2u);
    // The files have just been made, so the current UTC year with its hyphen finds all three by
    // date, including the one without a transcript.
    const QString year = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-"));
    store->setQuery(year);
    settle(*store);
    EXPECT_EQ(store->filteredRecordings().size(), 3u);

    // Deleting the selected recording while a search is shown selects the first remaining result.
    store->setQuery(QStringLiteral("budget"));
    // Copied out of the list, because the deletion changes the list and the recording is still
    // needed for the calls below.
    const RecorderRecording lower = *std::find_if(store->recordings().begin(), store->recordings().end(),
                                                  [&](const auto& r) { return r.path == lowerPath; });
    store->select(lower);
    store->deleteRecording(lower);
    settle(*store);
    EXPECT_EQ(store->errorMessage(), QString());
    EXPECT_EQ(store->recordingCount(), 2);
    // One of the two hits is gone, and selection and transcript move on to the other, not to the
    // clip that the search hides.
    ASSERT_EQ(store->filteredRecordings().size(), 1u);
    EXPECT_EQ(store->selectedRecordingID(), QUuid(kUpperId));
    EXPECT_EQ(store->transcript(), QStringLiteral("budget lunch"));
    // A separate database object looks at the stored index. The word occurred only in the deleted
    // clip, so no hit may remain.
    EXPECT_TRUE(HistoryDatabase().searchTranscripts(QStringLiteral("quarterly"), 10).empty());

    // The files went to the Trash under their own names, each with its trash entry.
    const QString trash = homeTrashDirectory();
    // The audio keeps its own upper-case suffix in the Trash, while the two transcript files have
    // lower-case ones.
    for (const QString& name : {kLowerId + QStringLiteral(".M4A"), kLowerId + QStringLiteral(".json"),
                                kLowerId + QStringLiteral(".txt")}) {
        EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/files/") + name)) << name.toStdString();
        EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo")));
        EXPECT_FALSE(QFileInfo::exists(file(name)));
    }

    // Audio removed outside the application: the sidecars still go and the row is dropped.
    const RecorderRecording upper = store->filteredRecordings().front();
    // With the audio already gone, the deletion must neither stop at the missing file nor leave
    // the transcript or its index entry behind.
    QFile::remove(upperPath);
    store->deleteRecording(upper);
    settle(*store);
    EXPECT_FALSE(QFileInfo::exists(recorderTranscriptJsonPath(upperPath)));
    EXPECT_TRUE(HistoryDatabase().searchTranscripts(QStringLiteral("budget"), 10).empty());
    // The search has no hits left, so the selection falls back to the first recording of the whole
    // library.
    EXPECT_EQ(store->selectedRecordingID(), store->recordings().front().id);

    // The last one: nothing stays selected.
    store->deleteRecording(store->recordings().front());
    settle(*store);
    EXPECT_EQ(store->recordingCount(), 0);
    // With an empty library the selection and its transcript are absent, not an empty id or text.
    EXPECT_EQ(store->selectedRecordingID(), std::nullopt);
    EXPECT_EQ(store->transcript(), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(plainPath));
}
