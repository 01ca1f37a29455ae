// A full fetch and sort of 2,000 reminders over 20 lists: the folder scan alone, and the
// store's reload from start to the sorted list on the main thread. Then the store's common
// actions on the same folders: the longest stretch the main thread spent away from its event
// loop while opening with the lists loaded, switching lists, creating and completing
// reminders, each until its result and the reload after it have shown. Uses only what the
// store offered before its file work moved to a worker, so the same program measures both.

#include "Modules/Reminders/LocalRemindersStore.h"
#include "Platform/Calendar/VdirTodoSource.h"
#include "Platform/Calendar/VdirTodos.h"
#include "Platform/Calendar/VdirWatchThread.h"
#include "bench/BenchMain.h"
#include "bench/BenchStall.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

using namespace korvel;

namespace {

QString writeRoot(QTemporaryDir& dir)
{
    const QString root = dir.path() + "/reminders";
    for (int item = 0; item < 2000; ++item) {
        const QString list = QStringLiteral("%1/list%2").arg(root).arg(item / 100);
        QDir().mkpath(list);
        QByteArray due = item % 3 == 0 ? QByteArray() : "DUE:202603" + QByteArray::number(10 + item % 18) + "T0930\r\n";
        QFile file(QStringLiteral("%1/%2.ics").arg(list).arg(item));
        file.open(QIODevice::WriteOnly);
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VTODO\r\nUID:" + QByteArray::number(item)
                   + "\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Reminder " + QByteArray::number(item % 500) + "\r\n" + due
                   + "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    }
    return root;
}

const QString& root()
{
    static QTemporaryDir dir;
    static const QString path = writeRoot(dir);
    return path;
}

class NoChooser final : public FolderChooser {
public:
    void chooseFolder(const QString&, const QString&, std::function<void(std::optional<QString>)> done) override
    {
        done(std::nullopt);
    }
};

// The store's parts as the application builds them.
RemindersStoreParts parts(UserDefaults& defaults)
{
    return RemindersStoreParts{defaults, std::make_unique<NoChooser>(), std::make_unique<VdirTodoSource>(),
                               std::make_unique<VdirWatchThread>(QStringLiteral("Reminders watch"))};
}

void scanOnly(benchmark::State& state)
{
    std::size_t items = 0;
    for (auto _ : state)
        items = scanTodos(root(), QTimeZone::systemTimeZone()).items.size();
    state.counters["items"] = double(items);
}

void storeReload(benchmark::State& state)
{
    MemoryUserDefaults defaults;
    defaults.setString(QString::fromLatin1(kRemindersFolderKey), root());
    LocalRemindersStore store(parts(defaults));
    QEventLoop loop;
    QObject::connect(&store, &RemindersStore::isLoadingChanged, &loop, [&] {
        if (!store.isLoading())
            loop.quit();
    });
    loop.exec();
    for (auto _ : state) {
        store.refreshAuthorizationAndReminders();
        loop.exec();
    }
    state.counters["reminders"] = double(store.reminders().size());
}

// Each action until its result shows and the store has reloaded, then a while longer for the
// folder watcher's own refresh after a write.
void storeActionsStall(benchmark::State& state)
{
    constexpr int kWrites = 10;
    double open = 0;
    double switching = 0;
    double create = 0;
    double complete = 0;
    for (auto _ : state) {
        MemoryUserDefaults defaults;
        defaults.setString(QString::fromLatin1(kRemindersFolderKey), root());
        std::unique_ptr<LocalRemindersStore> store;
        const auto settled = [&] { return !store->isLoading() && !store->reminders().empty() && !store->lists().empty(); };
        bench::StallMeter opening;
        opening.measure([&] { store = std::make_unique<LocalRemindersStore>(parts(defaults)); },
                        settled, 200);
        open = std::max(open, opening.longestMs());

        bench::StallMeter lists;
        for (const ReminderList& list : std::vector<ReminderList>(store->lists()))
            lists.measure([&] { store->setSelectedListID(list.calendarIdentifier); benchmark::DoNotOptimize(store->visibleReminders()); },
                          [] { return true; }, 20);
        lists.measure([&] { store->setSelectedListID(QString()); benchmark::DoNotOptimize(store->visibleReminders()); },
                      [] { return true; }, 20);
        switching = std::max(switching, lists.longestMs());

        bench::StallMeter creating;
        for (int i = 0; i < kWrites; ++i) {
            std::optional<QString> made;
            const auto shown = [&] {
                return made && settled()
                    && std::any_of(store->reminders().begin(), store->reminders().end(),
                                   [&](const Reminder& r) { return r.calendarItemIdentifier == *made; });
            };
            creating.measure([&] {
                made = store->createReminder(QStringLiteral("Bench %1").arg(i), QStringLiteral("list3"),
                                             ReferenceDate::fromDateTime(QDateTime::currentDateTimeUtc().addDays(1)), std::nullopt);
            }, shown, 300);
            if (!made) {
                state.SkipWithError("a reminder was not created");
                return;
            }
        }
        create = std::max(create, creating.longestMs());

        bench::StallMeter completing;
        for (int i = 0; i < kWrites; ++i) {
            const QString identifier = store->reminders().front().calendarItemIdentifier;
            const auto gone = [&] {
                return settled() && std::none_of(store->reminders().begin(), store->reminders().end(),
                                                 [&](const Reminder& r) { return r.calendarItemIdentifier == identifier; });
            };
            completing.measure([&] { store->setCompleted(identifier, true); }, gone, 300);
        }
        complete = std::max(complete, completing.longestMs());
        if (store->error()) {
            state.SkipWithError(qPrintable(*store->error()));
            return;
        }
        // Closing finishes what was asked for.
        store.reset();
    }
    state.counters["open_stall_ms"] = open;
    state.counters["switch_list_stall_ms"] = switching;
    state.counters["create_stall_ms"] = create;
    state.counters["complete_stall_ms"] = complete;
}

} // namespace

BENCHMARK(scanOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(storeReload)->Unit(benchmark::kMillisecond);
BENCHMARK(storeActionsStall)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return korvel::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
