// The voice recorder's common actions over a library of 1,000 transcribed clips (a year of
// about four five-minute recordings a working day): opening the store, typing a search one
// key every 120 ms (a word every transcript holds, and one none does), and deleting clips.
// Reports the longest stretch the main thread spent away from its event loop during each
// action and until its result had shown, measured by the turns of a 1 ms timer. Uses only
// what the store offered before its library moved to a worker, so the same program measures
// both.

#include "Modules/Recorder/VoiceRecorderStore.h"
#include "Platform/AacAudio/PulseVoiceAudio.h"
#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "Platform/PulseAudio/PulseAudioPlaybackOutput.h"
#include "Storage/HistoryDatabase.h"
#include "bench/BenchMain.h"
#include "bench/BenchStall.h"
#include "bench/recorder/RecorderBenchParts.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace korvel;

namespace {

constexpr int kClips = 1000;
constexpr int kKeyIntervalMs = 120;

// A fresh home with the library of transcribed clips and its own history database.
struct Library {
    QTemporaryDir home;
    QString folder = bench::makeRecorderBenchLibrary(home, kClips, 2);
};

using bench::StallMeter;

void recorderActionsOnThousandClips(benchmark::State& state)
{
    Library library;
    PulseAudioCaptureSystem capture;
    PulseAudioPlaybackOutput output;
    auto audio = std::make_shared<PulseVoiceAudio>(capture, output);
    const auto openDatabase = [] { return std::make_unique<HistoryDatabase>(); };
    double open = 0;
    double search = 0;
    double remove = 0;
    for (auto _ : state) {
        // Open: the list and the index rows, until the list has shown.
        std::unique_ptr<VoiceRecorderStore> store;
        StallMeter opening;
        opening.measure([&] { store = std::make_unique<VoiceRecorderStore>(audio, library.folder, openDatabase); },
                        [&] { return !store->isLoading(); }, 200);
        open = std::max(open, opening.longestMs());
        if (store->recordingCount() < kClips / 2 || !store->libraryError().isEmpty()) {
            state.SkipWithError("the library did not load");
            return;
        }

        // Search: a key every 120 ms, then a second for the last key's rows to show.
        StallMeter typing;
        for (const QString& word : {QStringLiteral("budget"), QStringLiteral("zebra")}) {
            for (qsizetype typed = 1; typed <= word.size(); ++typed)
                typing.measure([&] { store->setQuery(word.left(typed)); }, [] { return true; }, kKeyIntervalMs);
            typing.measure([] {}, [] { return true; }, 1000);
            typing.measure([&] { store->setQuery(QString()); }, [] { return true; }, 300);
        }
        search = std::max(search, typing.longestMs());

        // Delete: ten clips to Trash, with their sidecars and index rows.
        StallMeter deleting;
        for (int i = 0; i < 10; ++i) {
            const int before = store->recordingCount();
            deleting.measure([&] { store->deleteRecording(store->recordings().front()); },
                             [&] { return store->recordingCount() == before - 1; }, 100);
        }
        remove = std::max(remove, deleting.longestMs());
        if (!store->errorMessage().isEmpty() || !store->libraryError().isEmpty())
            state.SkipWithError(qPrintable(store->errorMessage() + store->libraryError()));
        // Closing finishes what was asked for.
        store.reset();
    }
    state.counters["open_stall_ms"] = open;
    state.counters["search_stall_ms"] = search;
    state.counters["delete_stall_ms"] = remove;
}
BENCHMARK(recorderActionsOnThousandClips)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return korvel::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
