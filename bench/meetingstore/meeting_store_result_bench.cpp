// Writing a finished notes run into a two-hour meeting on the main thread: the retained
// action items merged, the warnings merged and sorted, the record updated and its save queued.

#include "Meetings/Store/MeetingHub.h"
#include "bench/BenchMain.h"
#include "bench/MeetingLibraryFixture.h"
#include "bench/meetingstore/NoCapture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

using namespace korvel;

namespace {

// Keeps each notes run's completion for the benchmark to call.
class HeldAnalysis final : public MeetingAnalysisService {
public:
    // Doubles as the signal that a run has arrived: the benchmark loop polls it and then empties
    // it. A second run started before that would overwrite the first completion, which would then
    // never be called.
    Completion<MeetingAnalysisResult> pending;
    // Answers inside the call, so no caller waits on the event loop for it.
    void availability(const QString&, QObject*, std::function<void(MeetingAnalysisAvailability)> completion) override
    {
        completion({});
    }
    void analyze(MeetingAnalysisInput, Progress, CancellationToken, QObject*,
                 Completion<MeetingAnalysisResult> completion) override
    {
        pending = std::move(completion);
    }
    void summarizeSavedTranscript(MeetingSavedTranscriptInput, Progress, CancellationToken, QObject*,
                                  Completion<MeetingAnalysisResult> completion) override
    {
        pending = std::move(completion);
    }
    // Drops its completion uncalled, as suggestTopics does, so a benchmark that waited for either
    // would hang.
    void installModels(const QString&, Progress, CancellationToken, QObject*, Completion<void>) override {}
    void suggestTopics(const QString&, const MeetingSummary&, const QString&, QObject*,
                       std::function<void(std::optional<QStringList>)>) override
    {
    }
};

MeetingRecord twoHourMeeting()
{
    MeetingRecord record = bench::oneHourMeeting(0);
    const MeetingRecord second = bench::oneHourMeeting(1);
    for (MeetingTranscriptSegment segment : second.transcript) {
        // Keeps ids distinct even where both generated hours use the same ones; the 3,600 seconds
        // then place the second hour after the first.
        segment.id += QStringLiteral("-b");
        segment.start += 3600;
        segment.end += 3600;
        record.transcript.append(segment);
    }
    record.duration = 7200;
    for (int i = 0; i < 40; ++i) {
        MeetingActionItem item;
        item.id = QStringLiteral("old-%1").arg(i);
        item.text = QStringLiteral("  Follow up on the launch review item %1 with design  ").arg(i);
        // Gives a mix of states to carry over: item 0 is completed and has a reminder, 2 is only
        // completed, 5 only has a reminder, 1 has neither.
        item.isCompleted = i % 2 == 0;
        item.reminderIdentifier = i % 5 == 0 ? std::optional<QString>(QStringLiteral("rem-%1").arg(i)) : std::nullopt;
        record.summary->actionItems.append(item);
    }
    // Appended from 29 down to 0, so the stored list starts in reverse order and sorting has work
    // to do.
    for (int i = 0; i < 30; ++i)
        record.warnings.append(QStringLiteral("Warning %1 about the recording.").arg(29 - i));
    return record;
}

MeetingAnalysisResult finishedRun(const MeetingRecord& record)
{
    MeetingAnalysisResult result;
    result.transcript = record.transcript;
    result.summary = record.summary;
    for (MeetingActionItem& item : result.summary->actionItems) {
        // "old-7" becomes "new-7" and the text changes to capitals, so an old item and its new
        // counterpart agree only in wording, with letter case disregarded.
        item.id.replace(QStringLiteral("old"), QStringLiteral("new"));
        item.text = item.text.toUpper();
        // With these cleared, the completed marks and reminders exist only in the stored record
        // and must come from there.
        item.isCompleted = false;
        item.reminderIdentifier.reset();
    }
    // Even numbers from 0 to 58: the 15 up to 28 repeat stored warnings and the 15 from 30 are
    // new, so a merge without duplicates holds 45.
    for (int i = 0; i < 30; ++i)
        result.warnings.append(QStringLiteral("Warning %1 about the recording.").arg(i * 2));
    return result;
}

void writeFinishedRun(benchmark::State& state)
{
    QTemporaryDir library;
    const MeetingRecord meeting = twoHourMeeting();
    QDir().mkpath(meetingFolderPath(library.path(), meeting.id));
    writeFileAtomically(meetingRecordPath(library.path(), meeting.id), encodeMeetingRecord(meeting));
    auto analysis = std::make_unique<HeldAnalysis>();
    // Taken before the move below: ownership passes to the store, but the object stays where it
    // is, so the reference holds while the store lives.
    HeldAnalysis& held = *analysis;
    MeetingHub store(MeetingStoreParts{
        .capture = std::make_unique<bench::NoCapture>(),
        .analyzer = std::move(analysis),
        .directory = library.path(),
        .trashItem = [](const QString&) {},
        .clock = SystemClock::shared(),
        .scheduler = QtScheduler::shared(),
        .accountName = [] { return QStringLiteral("Dana Fox"); },
        .systemLocale = [] { return QStringLiteral("en_US"); },
    });
    while (store.list().isLoading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const MeetingAnalysisResult result = finishedRun(meeting);
    for (auto _ : state) {
        state.PauseTiming();
        store.processing().regenerateNotes(meeting.id, std::nullopt);
        while (!held.pending)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Leaves the slot empty, which a plain move need not do; otherwise the next pass could
        // take this old completion for a new run.
        auto completion = std::exchange(held.pending, {});
        state.ResumeTiming();
        completion(Outcome<MeetingAnalysisResult>::success(result));
        state.PauseTiming();
        // Lets the queued work finish off the clock, so that each pass starts with an idle store.
        while (store.isBusyForUpdate())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The timer must be running when the loop comes round, because the next pass begins by
        // pausing it.
        state.ResumeTiming();
    }
    state.counters["segments"] = double(meeting.transcript.size());
}

} // namespace

// Without a fixed count the library repeats until enough timed work adds up, and the untimed waits
// would multiply with it.
BENCHMARK(writeFinishedRun)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    return korvel::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
