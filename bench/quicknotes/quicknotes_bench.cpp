// One keystroke in the notes editor: `update` of one note's body with 1,000 notes of 2 KB
// each, on the main thread: it sorts the list and hands it to the worker that rewrites
// "notes.json" atomically on a real disk (the writes of a burst fold into the newest). The folder
// is made under $KORVEL_BENCH_DIR (default: the current folder) so it lies on that disk
// rather than in memory (/tmp may be tmpfs).

#include "Core/AtomicFile.h"
#include "Modules/Notes/NotesStore.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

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

void keystroke(benchmark::State& state)
{
    const QString base = qEnvironmentVariable("KORVEL_BENCH_DIR", QDir::currentPath());
    QTemporaryDir folder(base + QStringLiteral("/quicknotes-XXXXXX"));
    const QString path = folder.filePath(QStringLiteral("notes.json"));
    std::mt19937 random(7);
    QList<NotesStore::Note> notes;
    for (int i = 0; i < kNotes; ++i)
        notes.append({QUuid::createUuid(), QStringLiteral("Note %1").arg(i), sampleBody(random), {800000000.0 - i}});
    writeFileAtomically(path, serializeJson(notesToJson(notes)));
    NotesStore store(path);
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
BENCHMARK(keystroke)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The part of a keystroke that is building and writing out the JSON text, without the disk.
void encodeDocument(benchmark::State& state)
{
    std::mt19937 random(7);
    QList<NotesStore::Note> notes;
    for (int i = 0; i < kNotes; ++i)
        notes.append({QUuid::createUuid(), QStringLiteral("Note %1").arg(i), sampleBody(random), {800000000.0 - i}});
    for (auto _ : state)
        benchmark::DoNotOptimize(serializeJson(notesToJson(notes)));
}
BENCHMARK(encodeDocument)->Unit(benchmark::kMillisecond);

} // namespace
