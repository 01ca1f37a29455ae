// The quick notes store on a real disk: one keystroke's `update` with 1,000 notes of 2 KB
// each (the main thread sorts the list and hands it to the worker that rewrites "notes.json"
// atomically; the writes of a burst fold into the newest), and the longest main-thread stall
// of its common actions. Folders are made under $KORVEL_BENCH_DIR (default: the current
// folder) so they lie on that disk rather than in memory (/tmp may be tmpfs).

#include "Core/AtomicFile.h"
#include "Modules/Notes/NotesStore.h"
#include "bench/BenchMain.h"
#include "bench/BenchStall.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <random>

using namespace korvel;

namespace {

constexpr int kNotes = 1000;
constexpr int kBodyBytes = 2048;

QString sampleBody(std::mt19937& random)
{
    static const QStringList words = {u"meeting"_qs, u"café"_qs, u"plan"_qs, u"the"_qs, u"list"_qs,
                                      u"tomorrow"_qs, u"ask"_qs, u"about"_qs, u"notes"_qs, u"draft"_qs};
    std::uniform_int_distribution<qsizetype> pick(0, words.size() - 1);
    QString body;
    while (body.toUtf8().size() < kBodyBytes)
        body += words[pick(random)] + (body.size() % 9 == 0 ? u'\n' : u' ');
    return body;
}

QList<NotesStore::Note> sampleNotes(int count)
{
    std::mt19937 random(7);
    QList<NotesStore::Note> notes;
    for (int i = 0; i < count; ++i)
        notes.append({QUuid::createUuid(), QStringLiteral("Note %1").arg(i), sampleBody(random), {800000000.0 - i}});
    return notes;
}

QString benchFolder() { return qEnvironmentVariable("KORVEL_BENCH_DIR", QDir::currentPath()); }

void keystroke(benchmark::State& state)
{
    QTemporaryDir folder(benchFolder() + QStringLiteral("/quicknotes-XXXXXX"));
    const QString path = folder.filePath(QStringLiteral("notes.json"));
    writeFileAtomically(path, serializeJson(notesToJson(sampleNotes(kNotes))));
    NotesStore store(path);
    while (store.noteCount() < kNotes)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const QUuid typedIn = store.notes()[kNotes / 2].id; // the note moves to the top on the first keystroke
    QString body = store.notes()[kNotes / 2].body;
    for (auto _ : state) {
        body += u'x';
        store.update(typedIn, std::nullopt, body);
    }
    if (!store.error().isEmpty())
        state.SkipWithError(store.error().toStdString().c_str());
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
}
// A fixed count: the loop never returns to the event loop, so the worker's answers wait
// until the end, each holding its keystroke's text.
BENCHMARK(keystroke)->Unit(benchmark::kMillisecond)->Iterations(3000);

// The part of a keystroke that is building and writing out the JSON text, without the disk.
void encodeDocument(benchmark::State& state)
{
    const QList<NotesStore::Note> notes = sampleNotes(kNotes);
    for (auto _ : state)
        benchmark::DoNotOptimize(serializeJson(notesToJson(notes)));
}
BENCHMARK(encodeDocument)->Unit(benchmark::kMillisecond);

// The common actions with `state.range(0)` notes of 2 KB, each until its result has shown and
// its write has had time to finish: starting until the list is loaded, five new notes, a
// burst of twenty keys one every 120 ms in a note from the middle, and five deletions. Uses
// only what the store offered while it still read and wrote on the main thread, so the same
// program measures both.
void commonActions(benchmark::State& state)
{
    const int count = int(state.range(0));
    QTemporaryDir folder(benchFolder() + QStringLiteral("/quicknotes-XXXXXX"));
    const QString path = folder.filePath(QStringLiteral("notes.json"));
    const QByteArray document = serializeJson(notesToJson(sampleNotes(count)));
    double start = 0, create = 0, type = 0, remove = 0;
    for (auto _ : state) {
        writeFileAtomically(path, document);
        std::unique_ptr<NotesStore> store;
        bench::StallMeter starting;
        starting.measure([&] { store = std::make_unique<NotesStore>(path); },
                         [&] { return store->noteCount() == count; }, 100);
        start = std::max(start, starting.longestMs());

        bench::StallMeter creating;
        for (int i = 0; i < 5; ++i) {
            const int before = store->noteCount();
            creating.measure([&] { store->create(); }, [&] { return store->noteCount() == before + 1; }, 200);
        }
        create = std::max(create, creating.longestMs());

        bench::StallMeter typing;
        const QUuid typedIn = store->notes()[count / 2].id;
        QString body = store->notes()[count / 2].body;
        for (int i = 0; i < 20; ++i) {
            body += u'x';
            typing.measure([&] { store->update(typedIn, std::nullopt, body); }, [] { return true; }, 120);
        }
        typing.measure([] {}, [] { return true; }, 1000);
        type = std::max(type, typing.longestMs());

        bench::StallMeter removing;
        for (int i = 0; i < 5; ++i) {
            const int before = store->noteCount();
            removing.measure([&] { store->remove(store->notes().back().id); },
                             [&] { return store->noteCount() == before - 1; }, 200);
        }
        remove = std::max(remove, removing.longestMs());
        if (!store->error().isEmpty() || store->hasUnsavedChanges()) {
            state.SkipWithError(qPrintable(store->error()));
            return;
        }
        // Closing finishes the writes asked for.
        store.reset();
    }
    state.counters["file_MB"] = double(document.size()) / 1e6;
    state.counters["start_stall_ms"] = start;
    state.counters["create_stall_ms"] = create;
    state.counters["keystroke_stall_ms"] = type;
    state.counters["remove_stall_ms"] = remove;
}
BENCHMARK(commonActions)->Arg(kNotes)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return korvel::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
