// A full fetch and sort of 2,000 reminders over 20 lists: the folder scan alone, and the
// store's reload from start to the sorted list on the main thread.

#include "Modules/Reminders/LocalRemindersStore.h"
#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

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
    LocalRemindersStore store(RemindersStoreParts{defaults, std::make_unique<NoChooser>()});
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

} // namespace

BENCHMARK(scanOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(storeReload)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return korvel::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
