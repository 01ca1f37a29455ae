// The agenda store on a large calendar tree, 20 calendars of 2,000 items (40,000 files): the
// longest stretch the main thread spent away from its event loop while the store starts until
// the day shows, and while an event written into one calendar arrives through the folder
// watcher until it shows. Uses only what the store offered while its folder watcher walked
// the tree on the main thread, so the same program measures both.

#include "Core/Clock.h"
#include "Core/UserDefaults.h"
#include "Modules/Calendar/LocalCalendarStore.h"
#include "Platform/Calendar/VdirCalendarSource.h"
#include "Platform/Calendar/VdirWatchThread.h"
#include "bench/BenchMain.h"
#include "bench/BenchStall.h"
#include "tests/support/NoFolderChooser.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

using namespace korvel;

namespace {

constexpr int kCalendars = 20;
constexpr int kItemsPerCalendar = 2000;

QByteArray stamp(const QDateTime& time) { return time.toUTC().toString("yyyyMMdd'T'HHmmss'Z'").toLatin1(); }

void writeEvent(const QString& path, const QByteArray& uid, const QByteArray& summary, const QDateTime& start)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("Cannot write %s", qUtf8Printable(path));
    file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VEVENT\r\nUID:" + uid
               + "\r\nDTSTAMP:20250101T000000Z\r\nSUMMARY:" + summary + "\r\nDTSTART:" + stamp(start)
               + "\r\nDTEND:" + stamp(start.addSecs(1800)) + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
}

// One-off events spread over the two years around today, a few of them on today.
QString writeRoot(QTemporaryDir& dir)
{
    const QString root = dir.path() + "/calendars";
    const QDateTime first = QDateTime::currentDateTime().addDays(-365);
    for (int calendar = 0; calendar < kCalendars; ++calendar) {
        const QString folder = QStringLiteral("%1/c%2").arg(root).arg(calendar, 2, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        for (int item = 0; item < kItemsPerCalendar; ++item) {
            const int number = calendar * kItemsPerCalendar + item;
            writeEvent(QStringLiteral("%1/item%2.ics").arg(folder).arg(number), "item-" + QByteArray::number(number),
                       "Item " + QByteArray::number(number), first.addSecs(qint64(number) * 7919 % (730 * 86400)));
        }
    }
    return root;
}

const QString& root()
{
    static QTemporaryDir dir;
    static const QString path = writeRoot(dir);
    return path;
}

bool shows(const LocalCalendarStore& store, const QString& title)
{
    return std::any_of(store.events().begin(), store.events().end(),
                       [&](const CalendarEvent& event) { return event.title == title; });
}

// A new store until the day shows; then an event of today written into one calendar until it
// shows, and a while longer for the watcher's second walk, which follows the refresh.
void storeStall(benchmark::State& state)
{
    double start = 0;
    double change = 0;
    int written = 0;
    SystemClock clock;
    QtScheduler scheduler;
    for (auto _ : state) {
        MemoryUserDefaults defaults;
        defaults.setString(QString::fromLatin1(kCalendarFolderKey), root());
        std::unique_ptr<LocalCalendarStore> store;
        bench::StallMeter starting;
        starting.measure(
            [&] {
                store = std::make_unique<LocalCalendarStore>(
                    CalendarStoreParts{std::make_unique<VdirCalendarSource>(),
                                       std::make_unique<VdirWatchThread>(QStringLiteral("Calendar watch")),
                                       std::make_unique<test::NoFolderChooser>(), nullptr, defaults, clock, scheduler},
                    clock.now());
            },
            [&] { return !store->isLoading() && !store->events().empty(); }, 300);
        start = std::max(start, starting.longestMs());

        const QString title = QStringLiteral("Written %1").arg(++written);
        bench::StallMeter changing;
        changing.measure(
            [&] {
                writeEvent(QStringLiteral("%1/c07/written%2.ics").arg(root()).arg(written),
                           "written-" + QByteArray::number(written), title.toUtf8(),
                           QDateTime(QDate::currentDate(), QTime(12, 0)));
            },
            [&] { return !store->isLoading() && shows(*store, title); }, 600);
        if (!shows(*store, title)) {
            state.SkipWithError("the written event did not show");
            return;
        }
        change = std::max(change, changing.longestMs());
        store.reset();
    }
    state.counters["start_stall_ms"] = start;
    state.counters["change_stall_ms"] = change;
}

} // namespace

BENCHMARK(storeStall)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return korvel::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
