/*
 * Exercises the recorder's panel on top of a real store whose audio, speech and clipboard are
 * fakes, and the plain functions that work out its texts and bar heights. In the panel tests clips
 * are first put on disk, then store() builds the store, waits for it and attaches it to the panel.
 * Tests act through the panel or the store and read the result from the panel's properties and
 * rows. Searches, saves and deletions finish in the background, so settle() comes between such an
 * act and the check of its outcome.
 */
#include "Modules/Recorder/RecorderPanel.h"
#include "Modules/Recorder/RecorderPanelRules.h"
#include "Modules/Recorder/RecorderTranscriptFiles.h"
#include "Modules/Recorder/VoiceRecorderStore.h"
#include "TestDoubles/FakeClipboard.h"
#include "Storage/HistoryDatabase.h"
#include "tests/Modules/Recorder/FakeVoiceAudio.h"
#include "tests/support/FakeSpeechFramework.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <future>

using namespace korvel;
using namespace korvel::test;
using SpeechModelState = RecorderSpeechModelState;

namespace {

// The panel's ids are compared with these as text, so the case of the letters counts.
const QString kOld = QStringLiteral("00000000-0000-4000-8000-0000000000A1");
const QString kNew = QStringLiteral("00000000-0000-4000-8000-0000000000B2");

using Words = std::vector<RecorderTranscriptWord>;
// Passage 0 runs from 1 to 3 s and passage 1 from 5 to 8 s. The times before 1 s and between 3 and
// 5 s belong to no passage, which the position checks below rely on.
const RecorderTranscriptDocument kTimed{
    QStringLiteral("Budget review first. Then the marketing plan."),
    std::vector<RecorderTranscriptSegment>{{QStringLiteral("Budget review first."), 1, 3, Words{}},
                                           {QStringLiteral("Then the marketing plan."), 5, 8, Words{}}}};

class RecorderPanelTest : public ::testing::Test {
protected:
    QString folder() const { return home.path() + QStringLiteral("/Recordings"); }

    // To be called before store(), as the folder is read when the store loads. The clip gets 10 s,
    // enough to hold both passages of kTimed; without a document it has no transcript files. The
    // returned path is the key under which a test can change the length.
    QString addClip(const QString& id, const std::optional<RecorderTranscriptDocument>& document)
    {
        QDir().mkpath(folder());
        const QString path = folder() + QLatin1Char('/') + id + QStringLiteral(".m4a");
        writeFile(path, "m4a");
        audio->durations[path] = 10;
        if (document)
            writeRecorderTranscript(*document, path);
        return path;
    }

    // Builds the store on the first call and returns the same one afterwards, until a test resets
    // it. This leaves room to add clips before the library is loaded.
    VoiceRecorderStore& store()
    {
        if (!m_store) {
            // The locale has to be on offer before the store is configured and asks about the
            // speech model.
            speech->transcriberLocales = {QStringLiteral("en_US")};
            m_store = std::make_unique<VoiceRecorderStore>(
                audio, folder(), [] { return std::make_unique<HistoryDatabase>(); },
                RecorderSpeech{speech, QStringLiteral("en_US")});
            m_store->configure(QStringLiteral("auto"), false);
            // Two things are awaited here: the library's own work and the check of the speech
            // model. Tests would otherwise see the passing checking state.
            EXPECT_TRUE(pumpUntil([&] {
                return m_store->isIdle() && m_store->speechModelState().kind != SpeechModelState::Kind::checking;
            }));
            panel.setStore(m_store.get());
            panel.setClipboardWriter(&clipboard);
        }
        return *m_store;
    }

    // Starting asks for the microphone and waits for the answer. The newest question is answered
    // here by hand, and the calls posted in reply are then run, so the recording is under way on
    // return.
    void record()
    {
        store().startRecording();
        audio->questions.back()(MicrophoneAnswer::granted);
        deliverPostedCalls();
    }

    // Fetches a new map on each call. A map kept from before an action would still show the old
    // state.
    QVariantMap detail() const { return panel.detail().toMap(); }

    // Waits for the library's searches, index changes and file work.
    void settle() { EXPECT_TRUE(pumpUntil([&] { return m_store->isIdle(); })); }

    TemporaryHome home;
    std::shared_ptr<FakeVoiceAudio> audio = std::make_shared<FakeVoiceAudio>();
    std::shared_ptr<FakeSpeechFramework> speech = std::make_shared<FakeSpeechFramework>();
    std::unique_ptr<VoiceRecorderStore> m_store;
    FakeClipboard clipboard;
    // Declared after the store and the clipboard, to which it is given plain pointers, so that it
    // is destroyed before both.
    RecorderPanel panel;
};

} // namespace

TEST(RecorderPanelRules, WaveformBars)
{
    // The height is the sample times the full height, held between 3 and that height: 0.08 * 40 =
    // 3.2, 1.7 * 40 = 68 is cut to 40, and 0.01 * 40 = 0.4 is raised to 3. An inactive bar is 3
    // whatever the sample.
    const struct {
        double sample, height;
        bool active;
        double expected;
    } cases[] = {{0.08, 40, true, 3.2}, {1.7, 40, true, 40}, {0.5, 40, false, 3}, {0.01, 40, true, 3}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(recorderWaveformBarHeight(c.sample, c.height, c.active), c.expected) << c.sample;
}

TEST(RecorderPanelRules, StatusAndHint)
{
    // The paused row has recording set as well, since a paused recording is still one; paused
    // decides the status, while the hint stays the same.
    const struct {
        bool meeting, starting, paused, recording;
        const char *status, *hint;
    } cases[] = {
        {true, false, false, false, "Meeting in progress", "Finish your meeting before recording a thought"},
        {false, true, false, false, "Starting…", "Record a thought"},
        {false, false, true, true, "Paused", "Click to finish"},
        {false, false, false, true, "Recording", "Click to finish"},
        {false, false, false, false, "Ready to record", "Record a thought"},
    };
    for (const auto& c : cases) {
        const RecorderStatus status = recorderStatus(c.meeting, c.starting, c.paused, c.recording);
        EXPECT_EQ(status.status, QString::fromUtf8(c.status));
        EXPECT_EQ(status.hint, QString::fromUtf8(c.hint));
    }
}

TEST(RecorderPanelRules, ModelContentForEveryState)
{
    // An absent detailHasTranscript means that no recording is open. A ready model then offers
    // nothing, while an open recording gets a button whose text depends on whether it has a
    // transcript.
    const struct {
        SpeechModelState state;
        std::optional<bool> detailHasTranscript;
        const char *kind, *text;
    } cases[] = {
        {SpeechModelState::ready(QStringLiteral("en_US")), std::nullopt, "", ""},
        {SpeechModelState::ready(QStringLiteral("en_US")), false, "button", "Transcribe recording"},
        {SpeechModelState::ready(QStringLiteral("en_US")), true, "button", "Re-transcribe for timestamps"},
        {SpeechModelState::downloadRequired(QStringLiteral("en_US")), std::nullopt, "download", "On-device transcription"},
        {SpeechModelState::downloading(QStringLiteral("en_US")), true, "progress", "Downloading speech model…"},
        {SpeechModelState::failed(QStringLiteral("Disk full.")), true, "failure", "Disk full."},
        {SpeechModelState::unavailable(), true, "note", "On-device transcription is unavailable on this computer."},
        {SpeechModelState::checking(), std::nullopt, "note", "Checking speech model…"},
    };
    for (const auto& c : cases) {
        const RecorderModelContent content = recorderModelContent(c.state, c.detailHasTranscript);
        EXPECT_EQ(content.kind, QString::fromUtf8(c.kind)) << c.text;
        EXPECT_EQ(content.text, QString::fromUtf8(c.text));
    }
    // The download offer names the language in words, made from the locale code.
    EXPECT_EQ(recorderModelContent(SpeechModelState::downloadRequired(QStringLiteral("en_US")), std::nullopt).detail,
              QStringLiteral("English (United States)"));
    // A code without a known name is shown as it is.
    EXPECT_EQ(recorderLocaleDisplayName(QStringLiteral("zz")), QStringLiteral("zz"));
}

TEST(RecorderPanelRules, Previews)
{
    RecorderRecording recording;
    recording.transcript = kTimed.text;
    recording.segments = kTimed.segments;
    // The word occurs in the second passage, which begins at 5 s, so the preview is that passage
    // with its time in front.
    EXPECT_EQ(recorderTranscriptPreview(recording, QStringLiteral("marketing")),
              QStringLiteral("00:05 · Then the marketing plan."));
    EXPECT_EQ(recorderTranscriptPreview(recording, QStringLiteral("2026")), kTimed.text); // a hit by date only
    // Without a transcript there is no preview at all, even with a query.
    recording.transcript.reset();
    recording.segments.reset();
    EXPECT_EQ(recorderTranscriptPreview(recording, QStringLiteral("marketing")), std::nullopt);
}

TEST_F(RecorderPanelTest, TabsFollowMeetingsSavesAndDeletions)
{
    addClip(kOld, kTimed);
    store();
    // The Meetings tab is missing until there is meeting content.
    EXPECT_EQ(panel.sections(), (QStringList{"Capture", "Library"}));
    // Without meeting content a meeting never selects a Meetings tab.
    store().setHasMeetingRecording(true);
    EXPECT_EQ(panel.section(), QStringLiteral("Capture"));
    EXPECT_EQ(panel.statusText(), QStringLiteral("Meeting in progress"));
    EXPECT_FALSE(panel.canToggleRecording());
    store().setHasMeetingRecording(false);

    // With it: shown during a meeting, and when a meeting starts.
    panel.setHasMeetingContent(true);
    store().setHasMeetingRecording(true);
    EXPECT_EQ(panel.section(), QStringLiteral("Meetings"));
    // The end of a meeting does not change the tab; only its start did.
    store().setHasMeetingRecording(false);
    EXPECT_EQ(panel.section(), QStringLiteral("Meetings"));
    // A second panel, still on its first tab, must be on Meetings once it has appeared during a
    // running meeting.
    RecorderPanel appearing;
    appearing.setHasMeetingContent(true);
    appearing.setStore(&store());
    store().setHasMeetingRecording(true);
    appearing.appeared();
    EXPECT_EQ(appearing.section(), QStringLiteral("Meetings"));
    store().setHasMeetingRecording(false);

    // A clip saved while on Meetings brings the Library list; a redraw (a search) does not.
    EXPECT_EQ(panel.libraryCountText(), QStringLiteral("1"));
    record();
    EXPECT_EQ(panel.recordingBadge(), QStringLiteral("REC"));
    store().togglePauseRecording();
    EXPECT_EQ(panel.recordingBadge(), QStringLiteral("PAUSED"));
    // The meter rests while paused, although the recording goes on existing.
    EXPECT_FALSE(panel.meterIsActive());
    store().stopRecording();
    // The saved clip enters the library in the background, and the change of tab follows from it.
    settle();
    EXPECT_EQ(panel.section(), QStringLiteral("Library"));
    EXPECT_EQ(panel.libraryCountText(), QStringLiteral("2"));
    // Chosen by hand, so that a jump to Library caused by the search would be noticed.
    panel.selectSection(QStringLiteral("Capture"));
    store().setQuery(QStringLiteral("budget"));
    settle();
    store().setQuery(QString());
    EXPECT_EQ(panel.section(), QStringLiteral("Capture"));

    // The open clip deleted: the detail closes.
    panel.selectSection(QStringLiteral("Library"));
    panel.openRecording(kOld);
    EXPECT_EQ(panel.openDetailId(), kOld);
    // The panel deletes by the id's text, and the open detail is the very clip that goes away.
    panel.deleteRecording(kOld);
    settle();
    EXPECT_EQ(panel.openDetailId(), QString());
    EXPECT_EQ(panel.section(), QStringLiteral("Library"));
}

TEST_F(RecorderPanelTest, WhileTheLibraryLoadsTheEmptyListClaimsNothing)
{
    // The store's database factory waits on this promise, which holds the load open as long as the
    // test needs. The factory has to run off this thread, or the test would block itself.
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();
    VoiceRecorderStore loading(audio, folder(), [opened] {
        opened.wait();
        return std::make_unique<HistoryDatabase>();
    });
    panel.setStore(&loading);
    EXPECT_TRUE(loading.isLoading());
    EXPECT_EQ(panel.emptyTitle(), QString());
    EXPECT_EQ(panel.emptyHint(), QString());
    int rowChanges = 0;
    // Connected before the load is let go, so that the announcement cannot be missed.
    QObject::connect(&panel, &RecorderPanel::rowsChanged, &loading, [&] { ++rowChanges; });
    open.set_value();
    ASSERT_TRUE(pumpUntil([&] { return !loading.isLoading(); }));
    // An empty folder changes no row; the empty state is announced all the same.
    EXPECT_GT(rowChanges, 0);
    EXPECT_EQ(panel.emptyTitle(), QStringLiteral("No recordings yet"));
    // The store is a local and goes away before the fixture's panel, so the panel has to let go of
    // it here.
    panel.setStore(nullptr);
}

TEST_F(RecorderPanelTest, EmptyStatesCountAndOpeningWithAndWithoutAMatch)
{
    store();
    EXPECT_EQ(panel.libraryCountText(), QString());
    EXPECT_EQ(panel.emptyTitle(), QStringLiteral("No recordings yet"));
    EXPECT_EQ(panel.emptyHint(), QStringLiteral("Your recordings and full transcripts will appear here."));
    panel.setQuery(QStringLiteral("zebra"));
    settle();
    // A query changes the empty state even in a library without recordings: the text is about the
    // search, not about the missing clips.
    EXPECT_EQ(panel.emptyTitle(), QStringLiteral("No words found"));
    EXPECT_EQ(panel.emptyHint(), QStringLiteral("Search another word, recording date, or filename."));

    // Without a store, the next store() call builds a new one, which loads the folder with the two
    // clips added here.
    m_store.reset();
    addClip(kOld, kTimed);
    addClip(kNew, std::nullopt);
    panel.setStore(nullptr);
    store();
    panel.selectSection(QStringLiteral("Library"));
    panel.setQuery(QStringLiteral("marketing"));
    settle();
    ASSERT_EQ(panel.rows()->count(), 1);
    EXPECT_EQ(panel.rows()->rowMap(QUuid(kOld)).value("preview"), QStringLiteral("00:05 · Then the marketing plan."));
    panel.openRecording(kOld);
    settle();
    // Passages count from 0, so 1 is the second one. Opening a search hit moves the player to that
    // passage's start at 5 s.
    EXPECT_EQ(panel.passageTarget(), (RecorderPassageTarget{QUuid(kOld), 1}));
    EXPECT_DOUBLE_EQ(audio->players.back()->time, 5); // moved to the hit, not playing
    EXPECT_FALSE(audio->players.back()->playing);
    panel.closeDetail();
    panel.setQuery(QString());
    panel.openRecording(kOld);
    // With the query cleared, opening the same clip points at no passage.
    EXPECT_EQ(panel.passageTarget(), std::nullopt);
    panel.closeDetail();
    EXPECT_EQ(panel.rows()->rowMap(QUuid(kNew)).value("preview"), QStringLiteral("No transcript yet"));
}

// The library's rows change in place: playing marks the played row, a search removes the rows it
// hides and brings them back, and the open detail reads its row from the list.
TEST_F(RecorderPanelTest, TheLibraryRowsChangeInPlace)
{
    addClip(kOld, kTimed);
    addClip(kNew, std::nullopt);
    store();
    panel.selectSection(QStringLiteral("Library"));
    RecorderRecordingsModel& rows = *panel.rows();
    // Watches the model during the whole test and ends it at once if a change breaks the rules for
    // item models.
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(rows.count(), 2);
    // Follows its row through insertions and removals, and becomes invalid if the row is removed
    // or the model reset. Its validity below proves that the row itself was kept.
    const QPersistentModelIndex old = rows.index(rows.rowOf(QUuid(kOld)));
    EXPECT_EQ(old.data(RecorderRecordingsModel::RecordingIdRole).toString(), kOld);
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&rows, &QAbstractItemModel::dataChanged);

    panel.play(kOld);
    settle();
    EXPECT_TRUE(old.data(RecorderRecordingsModel::IsCurrentRole).toBool());
    // Only the played row is marked as current.
    EXPECT_FALSE(rows.index(rows.rowOf(QUuid(kNew))).data(RecorderRecordingsModel::IsCurrentRole).toBool());
    EXPECT_FALSE(changes.isEmpty());

    panel.setQuery(QStringLiteral("marketing"));
    settle();
    ASSERT_EQ(rows.count(), 1);
    EXPECT_TRUE(old.isValid());
    EXPECT_EQ(old.data(RecorderRecordingsModel::PreviewRole).toString(),
              QStringLiteral("00:05 · Then the marketing plan."));
    panel.openRecording(kNew); // hidden by the search: no row
    EXPECT_FALSE(panel.detailRow().isValid());
    panel.openRecording(kOld);
    EXPECT_EQ(panel.detailRow().toMap().value("recordingId").toString(), kOld);
    panel.clearQuery();
    // Rows come back at once when the query is cleared, with no wait for a search.
    EXPECT_EQ(rows.count(), 2);
    EXPECT_TRUE(old.isValid());
    // No reset took place, so the rows came and went one by one and views could keep their place.
    EXPECT_TRUE(resets.isEmpty());
}

TEST_F(RecorderPanelTest, DetailTranscriptAreaSliderAndPassages)
{
    addClip(kOld, kTimed);
    addClip(kNew, RecorderTranscriptDocument{QStringLiteral("plain words"), std::nullopt});
    store();
    panel.selectSection(QStringLiteral("Library"));

    panel.openRecording(kNew);
    // A transcript without segments is shown as one text, and the button offers a new run to get
    // timestamps.
    EXPECT_EQ(detail().value("transcriptState"), QStringLiteral("plain"));
    EXPECT_EQ(panel.modelContent().value("text"), QStringLiteral("Re-transcribe for timestamps"));

    panel.openRecording(kOld);
    EXPECT_EQ(detail().value("transcriptState"), QStringLiteral("passages"));
    EXPECT_EQ(detail().value("position").toDouble(), 0);
    // Position 0 lies before the first passage begins at 1 s, so none is active; -1 stands for
    // that.
    EXPECT_EQ(detail().value("activePassage").toInt(), -1);
    // 6 s lies within 5 to 8 s, the second passage.
    panel.seek(kOld, 6);
    EXPECT_FALSE(store().isPlaying()); // the slider seeks without playing
    EXPECT_EQ(detail().value("activePassage").toInt(), 1);
    EXPECT_EQ(detail().value("positionText"), QStringLiteral("00:06"));
    panel.seek(kOld, 4); // in the gap
    EXPECT_EQ(detail().value("activePassage").toInt(), -1);
    // Unlike the slider, choosing a passage starts playback, from the gap back to passage 0.
    panel.playPassage(kOld, 0);
    settle();
    EXPECT_TRUE(store().isPlaying());
    EXPECT_EQ(detail().value("activePassage").toInt(), 0);

    panel.copyTranscript();
    EXPECT_EQ(clipboard.text(), kTimed.text);
    // Copies just the passage's words, without its time.
    panel.copyPassage(1);
    EXPECT_EQ(clipboard.text(), QStringLiteral("Then the marketing plan."));

    // Another clip playing leaves this one at 0 with no active passage.
    panel.openRecording(kNew);
    EXPECT_EQ(detail().value("position").toDouble(), 0);

    // Transcribing hides the transcript; none shows the block.
    panel.openRecording(kOld);
    std::promise<void> hold;
    // Set before the run starts, so that it stops at its end until released and the transcribing
    // state can be seen.
    speech->finalizeGate = hold.get_future().share();
    panel.transcribeDetail();
    EXPECT_EQ(detail().value("transcriptState"), QStringLiteral("transcribing"));
    hold.set_value();
    EXPECT_TRUE(pumpUntil([&] { return !store().isTranscribing(); }));
    EXPECT_EQ(detail().value("transcriptState"), QStringLiteral("passages")); // the run failed: as before
}

TEST_F(RecorderPanelTest, AZeroLengthClipAndTheRecordButtonGuards)
{
    const QString path = addClip(kOld, std::nullopt);
    // Replaces the 10 s from addClip() before the store loads the library.
    audio->durations[path] = 0;
    store();
    panel.selectSection(QStringLiteral("Library"));
    panel.openRecording(kOld);
    EXPECT_EQ(detail().value("positionText"), QStringLiteral("00:00"));
    EXPECT_EQ(detail().value("durationText"), QStringLiteral("00:00"));
    // With a length of 0 there is nowhere to seek, so the slider is off.
    EXPECT_FALSE(detail().value("sliderEnabled").toBool());
    EXPECT_EQ(detail().value("transcriptState"), QStringLiteral("none"));
    EXPECT_EQ(panel.modelContent().value("text"), QStringLiteral("Transcribe recording"));

    // The question about the microphone is left unanswered here, which keeps the start pending.
    panel.toggleRecording();
    EXPECT_FALSE(panel.canToggleRecording()); // the start is under way
    EXPECT_EQ(panel.statusText(), QStringLiteral("Starting…"));
    panel.toggleRecording();
    // The second press asked no second question: while a start is pending, pressing again does
    // nothing.
    EXPECT_EQ(audio->questions.size(), 1u);
}
