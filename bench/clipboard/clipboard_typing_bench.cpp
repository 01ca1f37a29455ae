// Typing into the clipboard search over a year of history: 100,000 entries of words from the
// speech dictionary drawn with Zipf's law (a tenth of them links), and queries typed one key
// every 120 ms. Reports how long each keystroke kept the main thread from its event loop
// (the longest gap between the ticks of a 1 ms timer while that key was current) and how long
// after the last key the first row of its search showed.

#include "Core/Clock.h"
#include "Modules/Clipboard/ClipboardHistoryStore.h"
#include "Storage/HistoryDatabase.h"
#include "TestDoubles/FakeClipboard.h"
#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace korvel {
namespace {

constexpr int kEntries = 100000;
constexpr int kKeyIntervalMs = 120;
// The benchmark needs this file on the machine: its words fill the history and supply the queries,
// which read as far as index 20000.
const char* kDictionary = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict";

// The dictionary's words in a seeded random order, so that rank is not the alphabet.
QStringList dictionaryWords()
{
    QFile file(QString::fromLatin1(kDictionary));
    QStringList words;
    if (file.open(QIODevice::ReadOnly))
        while (!file.atEnd()) {
            // A line starts with the word, and its pronunciation follows after a space, so the
            // first field is the entry.
            const QString word = QString::fromUtf8(file.readLine()).section(QLatin1Char(' '), 0, 0);
            // Alternative pronunciations carry a number in parentheses, as in "read(2)"; leaving
            // them out keeps a word from appearing twice. Entries that begin with a digit or sign
            // go too.
            if (!word.isEmpty() && !word.contains(QLatin1Char('(')) && word.at(0).isLetter())
                words.append(word);
        }
    std::mt19937 random(11);
    std::shuffle(words.begin(), words.end(), random);
    return words;
}

QString temporaryBase() { return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath(); }

// The folder is deleted with this object, so it has to outlive any store opened on it.
struct History {
    QTemporaryDir folder{temporaryBase() + QStringLiteral("/korvel-clipboard-bench-XXXXXX")};
    QStringList words = dictionaryWords();

    History()
    {
        // Clock and database live only in the constructor, so the database is closed before the
        // benchmark's store opens the same folder.
        ManualClock clock{ReferenceDate{700000000}};
        HistoryDatabase database(clock, folder.path());
        std::mt19937 random(5);
        std::vector<double> weights(size_t(words.size()));
        // The weight falls with the rank: index 0 has 1 and index 9 has 0.1, so the first word is
        // drawn ten times as often as the tenth. The distribution scales the sum itself.
        for (size_t r = 0; r < weights.size(); ++r)
            weights[r] = 1.0 / double(r + 1);
        std::discrete_distribution<int> rank(weights.begin(), weights.end());
        std::uniform_int_distribution<int> length(1, 24);
        // A single transaction spares a commit for each of the 100,000 rows.
        database.inTransaction([&] {
            for (int i = 0; i < kEntries; ++i) {
                clock.advance(seconds(60));
                QStringList picked;
                // At least one word is drawn, so first() and last() below have something to
                // return.
                for (int n = length(random); n > 0; --n)
                    picked.append(words[rank(random)]);
                QString text = picked.join(QLatin1Char(' '));
                ClipboardEntryKind kind = ClipboardEntryKind::Text;
                if (i % 10 == 0) {
                    kind = ClipboardEntryKind::Link;
                    // The two-string arg() fills %1 and %2 together and leaves %3 for the index,
                    // which keeps links distinct even when their words repeat.
                    text = QStringLiteral("https://%1.example.org/%2/%3").arg(picked.first(), picked.last()).arg(i);
                }
                database.addClipboardEntry(kind, text, QString::number(i));
            }
        });
    }
    // What a user looks for: frequent words, specific ones, two words, a beginning.
    QStringList queries() const
    {
        // The index sets how common a query is: words[2] has weight 1/3, words[20000] only
        // 1/20001.
        return {words[2], words[40], words[900], words[6000], words[3] + QLatin1Char(' ') + words[10],
                words[15].left(2), words[20000], words[120]};
    }
};

double percentile(std::vector<double> values, int percent)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // With eight values, 50 gives index 4, the upper of the two middle ones, and 95 gives index 7,
    // the largest. For 100 the index would be 8, one past the end, hence the clamp.
    return values[std::min(values.size() - 1, values.size() * size_t(percent) / 100)];
}

void typingIntoTheSearch(benchmark::State& state)
{
    History history;
    FakeClipboard clipboard;
    ClipboardHistoryStore store(clipboard, clipboard, {SystemClock::shared(), QtScheduler::shared(), history.folder.path()});
    std::vector<double> stalls;   // per keystroke, ms
    std::vector<double> firstRow; // per query, ms after its last key
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        // The first page, before typing starts.
        QElapsedTimer opening;
        opening.start();
        while (store.history()->rowCount() == 0 && opening.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        for (const QString& query : history.queries()) {
            // Each query starts from an empty search and half a second of event handling, so work
            // from the previous one has time to settle.
            store.setQuery(QString());
            QElapsedTimer pause;
            pause.start();
            while (pause.elapsed() < 500)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            Clock::time_point lastKey;
            std::optional<double> shown;
            const QMetaObject::Connection reset =
                QObject::connect(store.history(), &QAbstractItemModel::modelReset, [&] {
                    // While keys are still being typed the store holds a shorter prefix, so those
                    // resets don't match; of the later ones only the first counts.
                    if (store.query() == query && !shown)
                        shown = std::chrono::duration<double, std::milli>(Clock::now() - lastKey).count();
                });
            for (qsizetype typed = 1; typed <= query.size(); ++typed) {
                const Clock::time_point keyAt = Clock::now();
                // Set before setQuery, so a reset that happens inside that call is measured from
                // the right key.
                if (typed == query.size())
                    lastKey = keyAt;
                store.setQuery(query.left(typed));
                // The call itself blocks the main thread, so its duration is the first candidate
                // for the longest stall.
                double longest = std::chrono::duration<double, std::milli>(Clock::now() - keyAt).count();
                Clock::time_point tick = Clock::now();
                // The interval runs from the key press, not from the end of setQuery: a call of 20
                // ms leaves 100 ms for events, which keeps the typing rhythm steady.
                while (Clock::now() - keyAt < std::chrono::milliseconds(kKeyIntervalMs)) {
                    QCoreApplication::processEvents(QEventLoop::AllEvents);
                    const Clock::time_point now = Clock::now();
                    // The gap spans one pass of event handling plus the sleep before it, so an 8
                    // ms handler reads as about 8.5 ms and an idle loop as at least 0.5 ms.
                    longest = std::max(longest, std::chrono::duration<double, std::milli>(now - tick).count());
                    tick = now;
                    std::this_thread::sleep_for(std::chrono::microseconds(500));
                }
                stalls.push_back(longest);
            }
            QElapsedTimer waiting;
            waiting.start();
            while (!shown && waiting.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
            // The handler holds references to this round's locals, so it must be gone before they
            // are.
            QObject::disconnect(reset);
            // A query without a matching reset is entered as 10,000 ms, so it raises the
            // percentiles instead of dropping out of them.
            firstRow.push_back(shown.value_or(10000));
        }
    }
    state.counters["keystrokes"] = double(stalls.size());
    state.counters["stall_median_ms"] = percentile(stalls, 50);
    state.counters["stall_p95_ms"] = percentile(stalls, 95);
    state.counters["stall_max_ms"] = percentile(stalls, 100);
    state.counters["first_row_median_ms"] = percentile(firstRow, 50);
    state.counters["first_row_p95_ms"] = percentile(firstRow, 95);
}
// One iteration already types all the queries, and its total time is mostly fixed pauses; the
// counters hold the results.
BENCHMARK(typingIntoTheSearch)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace korvel

int main(int argc, char** argv)
{
    // QGuiApplication reads this variable while it is constructed, so it has to be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return korvel::bench::runBenchmarks<QGuiApplication>(argc, argv);
}
