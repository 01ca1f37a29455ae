// The meeting store's common actions on a library of 1,000 one-hour meetings: opening a meeting (its
// topic suggestion, playing from a line), renaming a speaker, editing the notes (a spelling
// fix the vocabulary learns, the topics), marking moments while recording, starting and
// stopping, the analysis writing its results, exporting the notes and moving meetings to
// the Trash. Reports the longest stretch the main thread spent away from its event loop
// during each action and until it has settled (saves written, the index rebuilt, the
// search answered), once for the store alone and once with the search model following it.
// Uses only what the store offered before its file work moved, so the same program
// measures both.

#include "Meetings/Search/MeetingSearchModel.h"
#include "Meetings/Store/MeetingHub.h"
#include "Platform/JsonFileUserDefaults.h"
#include "bench/BenchMain.h"
#include "bench/MeetingLibraryFixture.h"
#include "bench/BenchStall.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

using namespace korvel;

namespace {

using bench::StallMeter;

template <typename F>
void postTo(QObject* context, F call)
{
    QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
}

// A capture that records at once, by the wall clock, and stops with both tracks.
class BenchCapture final : public MeetingCaptureControl {
public:
    void start(const QString& folder, QObject* context, Completion<void> completion) override
    {
        m_folder = folder;
        m_since.start();
        m_recording = true;
        postTo(context, [completion] { completion(Outcome<void>::success()); });
    }
    void pause(QObject* context, Completion<void> completion) override
    {
        postTo(context, [completion] { completion(Outcome<void>::success()); });
    }
    void resume(QObject* context, Completion<void> completion) override { pause(context, std::move(completion)); }
    void stop(QObject* context, Completion<MeetingCapturedAudio> completion) override
    {
        const MeetingCapturedAudio audio{m_folder + QStringLiteral("/microphone.caf"),
                                         m_folder + QStringLiteral("/system.caf"), elapsed(), 0, 0, {}};
        m_recording = false;
        postTo(context, [completion, audio] { completion(Outcome<MeetingCapturedAudio>::success(audio)); });
    }
    void cancel(QObject* context, Completion<void> completion) override
    {
        m_recording = false;
        pause(context, std::move(completion));
    }
    void status(QObject* context, Completion<MeetingAudioCaptureStatus> completion) override
    {
        MeetingAudioCaptureStatus status;
        status.isRecording = m_recording;
        status.elapsed = m_recording ? elapsed() : 0;
        status.microphoneOffset = 0;
        status.systemOffset = 0;
        postTo(context, [completion, status] { completion(Outcome<MeetingAudioCaptureStatus>::success(status)); });
    }
    // No live transcript runs here.
    void attachLiveAudio(std::shared_ptr<MeetingLiveAudioFeed>, QObject* context, Completion<bool> completion) override
    {
        postTo(context, [completion] { completion(Outcome<bool>::success(false)); });
    }
    void detachLiveAudio(std::shared_ptr<MeetingLiveAudioFeed>, QObject* context, Completion<void> completion) override
    {
        pause(context, std::move(completion));
    }

private:
    double elapsed() const { return double(m_since.elapsed()) / 1000.0; }
    QString m_folder;
    QElapsedTimer m_since;
    bool m_recording = false;
};

// An analyzer whose every model is ready; an analysis answers with a one-hour transcript and notes.
class BenchAnalyzer final : public MeetingAnalysisService {
public:
    void availability(const QString&, QObject* context,
                      std::function<void(MeetingAnalysisAvailability)> completion) override
    {
        using A = MeetingModelAvailability;
        postTo(context, [completion] { completion({A::ready(), A::ready(), std::nullopt}); });
    }
    void analyze(MeetingAnalysisInput, Progress, CancellationToken, QObject* context,
                 Completion<MeetingAnalysisResult> completion) override
    {
        answer(context, std::move(completion));
    }
    void summarizeSavedTranscript(MeetingSavedTranscriptInput, Progress, CancellationToken, QObject* context,
                                  Completion<MeetingAnalysisResult> completion) override
    {
        answer(context, std::move(completion));
    }
    void installModels(const QString&, Progress, CancellationToken, QObject* context, Completion<void> completion) override
    {
        postTo(context, [completion] { completion(Outcome<void>::success()); });
    }
    void suggestTopics(const QString&, const MeetingSummary&, const QString&, QObject* context,
                       std::function<void(std::optional<QStringList>)> completion) override
    {
        postTo(context, [completion] { completion(QStringList{QStringLiteral("Planning")}); });
    }

private:
    static void answer(QObject* context, Completion<MeetingAnalysisResult> completion)
    {
        const MeetingRecord analysed = bench::oneHourMeeting(0);
        MeetingAnalysisResult result{analysed.speakers, analysed.transcript, analysed.summary, std::nullopt, {}};
        postTo(context, [completion, result] { completion(Outcome<MeetingAnalysisResult>::success(result)); });
    }
};

void meetingStoreActionsOnThousandMeetings(benchmark::State& state)
{
    const QString root = bench::meetingLibrary();
    QTemporaryDir home;
    const QString trash = home.filePath(QStringLiteral("Trash"));
    QDir().mkpath(trash);
    JsonFileUserDefaults defaults(home.filePath(QStringLiteral("defaults.json")));
    const bool searchFollows = state.range(0) != 0;
    MeetingSearchModel search(QtScheduler::shared(), QStringLiteral("Dana Fox"));
    search.setQuery(QStringLiteral("Decision 3"));

    MeetingHub store(MeetingStoreParts{
        .capture = std::make_shared<BenchCapture>(),
        .analyzer = std::make_unique<BenchAnalyzer>(),
        .directory = root,
        .trashItem = [trash](const QString& path) {
            if (!QDir().rename(path, trash + QLatin1Char('/') + QFileInfo(path).fileName()))
                throw std::runtime_error("the Trash refused");
        },
        .clock = SystemClock::shared(),
        .scheduler = QtScheduler::shared(),
        .accountName = [] { return QStringLiteral("Dana Fox"); },
        .systemLocale = [] { return QStringLiteral("en_US"); },
        .defaults = &defaults,
    });
    if (searchFollows)
        QObject::connect(&store.list(), &MeetingList::recordsChanged, &search,
                         [&] { search.update(store.list().records()); });
    const auto settled = [&] { return !store.isBusyForUpdate() && !search.isSearching(); };
    // While a meeting records the store stays busy: its saves and the search tell it settled.
    const auto saved = [&] { return !store.recordKeeper().isBusy() && !search.isSearching(); };
    {
        StallMeter loading;
        loading.measure([] {}, [&] { return !store.list().isLoading() && settled(); }, 500);
    }
    if (store.list().records().size() < bench::kLibraryMeetings) {
        state.SkipWithError("not every meeting loaded");
        return;
    }
    const auto meeting = [&](int index) { return store.list().records().at(index); };

    double open = 0, rename = 0, edit = 0, record = 0, analysis = 0, exporting = 0, trashing = 0;
    for (auto _ : state) {
        // Open: the topic suggestion of a meeting without one, and playing from a line.
        StallMeter opening;
        for (int i = 0; i < 3; ++i) {
            const MeetingRecord shown = meeting(100 + i);
            opening.measure(
                [&] {
                    store.processing().suggestTopicsIfNeeded(shown.id);
                    store.playback().seek(shown, shown.transcript.at(360).start, true);
                },
                settled, 300);
        }
        open = std::max(open, opening.longestMs());

        // Rename a speaker.
        StallMeter renaming;
        for (int i = 0; i < 3; ++i) {
            const QUuid id = meeting(200 + i).id;
            renaming.measure([&] { store.list().renameSpeaker(id, QStringLiteral("speaker-1"), QStringLiteral("Ann Lee-Hart")); },
                             settled, 300);
        }
        rename = std::max(rename, renaming.longestMs());

        // Edit the notes: a spelling fix through transcript and notes, learned; the topics.
        StallMeter editing;
        for (int i = 0; i < 3; ++i) {
            const QUuid id = meeting(300 + i).id;
            editing.measure([&] { store.list().correctSpelling(id, QStringLiteral("launch"), QStringLiteral("Launch"), true); },
                            settled, 300);
            editing.measure([&] { store.list().setCategories(id, {QStringLiteral("Planning"), QStringLiteral("Design")}); },
                            settled, 300);
        }
        edit = std::max(edit, editing.longestMs());

        // Record: start, mark three moments, stop.
        StallMeter recording;
        MeetingEventContext event;
        event.title = QStringLiteral("Design review");
        recording.measure([&] { store.recording().start(event); },
                          [&] { return store.recording().isRecording() && !store.recording().isStarting() && saved(); },
                          300);
        for (int i = 0; i < 3; ++i)
            recording.measure([&] { store.recording().markMoment(); }, saved, 1200);
        const std::optional<QUuid> recorded = store.recording().activeMeetingID();
        const auto status = [&] {
            for (const MeetingRecord& r : store.list().records())
                if (r.id == recorded)
                    return r.status;
            return MeetingStatus::failed;
        };
        recording.measure([&] { store.recording().stop(std::nullopt); },
                          [&] { return !store.recording().isRecording() && !store.recording().isStopping(); }, 0);
        record = std::max(record, recording.longestMs());

        // The analysis writes its results into the new meeting.
        StallMeter analysing;
        analysing.measure([] {}, [&] { return status() == MeetingStatus::ready && settled(); }, 300);
        analysis = std::max(analysis, analysing.longestMs());
        if (status() != MeetingStatus::ready) {
            state.SkipWithError("the recorded meeting was not analysed");
            return;
        }

        // Export three meetings' notes.
        StallMeter exported;
        for (int i = 0; i < 3; ++i) {
            const QString path = home.filePath(QStringLiteral("notes-%1.md").arg(i));
            exported.measure([&] { store.list().exportNotes(meeting(400 + i), path); },
                             [&] { return QFileInfo::exists(path) && settled(); }, 300);
        }
        exporting = std::max(exporting, exported.longestMs());

        // Move five meetings to the Trash.
        StallMeter deleting;
        for (int i = 0; i < 5; ++i) {
            const qsizetype before = store.list().records().size();
            deleting.measure([&] { store.list().deleteMeeting(meeting(500)); },
                             [&] { return store.list().records().size() == before - 1 && settled(); }, 300);
        }
        trashing = std::max(trashing, deleting.longestMs());
    }
    if (store.recording().errorMessage() && !store.recording().errorMessage()->startsWith(QStringLiteral("This recording could not be played")))
        state.SkipWithError(qPrintable(*store.recording().errorMessage()));
    state.counters["meetings"] = bench::kLibraryMeetings;
    state.counters["open_stall_ms"] = open;
    state.counters["rename_stall_ms"] = rename;
    state.counters["edit_notes_stall_ms"] = edit;
    state.counters["record_stall_ms"] = record;
    state.counters["analysis_result_stall_ms"] = analysis;
    state.counters["export_stall_ms"] = exporting;
    state.counters["trash_stall_ms"] = trashing;
    state.counters["longest_stall_ms"] = std::max({open, rename, edit, record, analysis, exporting, trashing});
    // The store's quit path: every write on disk before it returns.
    bool quit = false;
    store.prepareToQuit([&] { quit = true; });
    StallMeter quitting;
    quitting.measure([] {}, [&] { return quit; });
    // Puts the trashed meetings back for the next run; the store finds them at its next load.
    for (const QString& name : QDir(trash).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QDir().rename(trash + QLatin1Char('/') + name, root + QLatin1Char('/') + name);
}

} // namespace

// 0: the store alone; 1: with the search model rebuilding its index at every change.
BENCHMARK(meetingStoreActionsOnThousandMeetings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    return korvel::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
